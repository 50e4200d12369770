/*
 * Fills a hospital store with sample data built from one fixed table of campuses, departments and
 * doctors. There are two ways in: seedDemoHospitals adds the table once to an empty database,
 * while seedManyHospitals repeats it up to a wanted count. Both first draw a cover for each table
 * entry, encode it as PNG and put it in the image store, because the hospital record holds only
 * the resulting file name. The table's departments are then turned into the store's own types, and
 * everything is handed over together.
 */
#include "features/hospital/hospital_demo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "features/hospital/hospital_store.h"
#include "http/backend_services.h"
#include "storage/image_store.h"
#include "support/png_image.h"

namespace agent_backend {
namespace {

// The fee is in hundredths of a yuan: 19998 is 199.98 yuan. The name is a view of a string
// literal, which lives as long as the program, so copying the struct is cheap and leaves nothing
// dangling.
struct DemoDoctor {
    std::string_view name;
    std::int64_t fee;
};

struct DemoDepartment {
    std::string_view name;
    std::vector<DemoDoctor> doctors;
};

// The two colours are the ends of the cover's gradient, and top is also the colour of the cross,
// so it has to stand out against white.
struct DemoHospital {
    HospitalFields fields;  // cover filled in when seeding
    Rgb top;
    Rgb bottom;
    std::vector<DemoDepartment> departments;
};

// The table is built anew on each call and returned by value, so callers may change their copy.
// The texts of an entry are name, campus, address and introduction, then an empty cover and the
// city id. The first two entries share a name and differ by campus.
std::vector<DemoHospital> demoHospitals() {
    return {
        {{"仁和医院",
          "主院区",
          "北京市东城区和平里北街18号",
          "仁和医院始建于1952年，是一所集医疗、教学、科研于一体的三级甲等综合医院。主院区开放床位"
          "1800张，心血管内科、普通外科和眼科为北京市重点专科。",
          {},
          "1101"},
         {21, 101, 192},
         {100, 181, 246},
         {{"内科", {{"王建国", 20000}, {"李秀英", 5000}, {"张伟", 1500}}},
          {"外科", {{"刘洋", 19998}, {"陈静", 5000}}},
          {"眼科", {{"杨帆", 10000}, {"赵敏", 5000}, {"黄磊", 3000}}},
          {"口腔科", {{"周婷", 5000}, {"吴强", 2500}}}}},
        {{"仁和医院",
          "东院区",
          "北京市朝阳区东三环中路66号",
          "仁和医院东院区于2016年启用，以日间手术、体检和慢病管理为特色，设有24小时急诊和儿童"
          "专用候诊区。",
          {},
          "1101"},
         {0, 121, 107},
         {128, 203, 196},
         {{"内科", {{"孙丽", 5000}, {"马超", 1500}}},
          {"儿科", {{"朱琳", 5000}, {"胡斌", 3000}, {"郭佳", 1500}}},
          {"皮肤科", {{"林峰", 10000}, {"何雪", 5000}}}}},
        {{"江南第一人民医院",
          "主院区",
          "上海市黄浦区南京西路215号",
          "江南第一人民医院创建于1864年，是上海历史最悠久的综合性医院之一。医院拥有国家临床重点专科"
          "6个，年门急诊量逾300万人次。",
          {},
          "3101"},
         {123, 31, 162},
         {206, 147, 216},
         {{"内科", {{"徐明", 30000}, {"高洁", 5000}, {"罗军", 2000}}},
          {"外科", {{"梁思远", 19998}, {"宋佳", 5000}, {"郑涛", 2500}}},
          {"妇产科", {{"谢芳", 10000}, {"韩梅", 5000}}},
          {"儿科", {{"唐晓", 5000}, {"冯雨", 3000}}},
          {"眼科", {{"于海", 8000}, {"董琪", 2500}}}}},
        {{"岭南中心医院",
          "主院区",
          "广东省广州市越秀区中山二路58号",
          "岭南中心医院是华南地区规模最大的综合医院之一，以肿瘤、器官移植和中西医结合诊疗见长，"
          "与多所医学院校共建教学基地。",
          {},
          "4401"},
         {230, 81, 0},
         {255, 183, 77},
         {{"内科", {{"萧文", 20000}, {"程丽", 5000}}},
          {"外科", {{"曹阳", 19998}, {"袁媛", 5000}, {"邓超", 2000}}},
          {"中医科", {{"许仁", 10000}, {"傅雅", 3000}}},
          {"口腔科", {{"沈冰", 5000}, {"曾凯", 2000}}}}},
        {{"西湖妇幼保健院",
          "主院区",
          "浙江省杭州市西湖区曙光路99号",
          "西湖妇幼保健院是一所以妇女儿童健康为中心的专科医院，提供孕产保健、新生儿重症监护和儿童"
          "生长发育评估等服务。",
          {},
          "3301"},
         {194, 24, 91},
         {244, 143, 177},
         {{"妇产科", {{"彭静怡", 20000}, {"吕娜", 5000}, {"苏敏", 3000}}},
          {"儿科", {{"蒋乐", 5000}, {"蔡萌", 3000}}},
          {"新生儿科", {{"贾宁", 10000}, {"丁香", 5000}}}}},
        {{"蓉城儿童医院",
          "南院区",
          "四川省成都市武侯区天府大道北段1600号",
          "蓉城儿童医院南院区于2020年落成，开放床位900张，设儿童呼吸、消化、神经等15个亚专科，"
          "并设有儿童康复中心。",
          {},
          "5101"},
         {46, 125, 50},
         {165, 214, 167},
         {{"儿科", {{"魏晨", 10000}, {"薛佳", 5000}, {"叶子", 1500}}},
          {"外科", {{"阎立", 19998}, {"余欢", 5000}}},
          {"眼科", {{"潘明", 5000}, {"杜若", 2500}}},
          {"口腔科", {{"戴安", 5000}, {"夏天", 2000}}},
          {"康复科", {{"钟毅", 3000}, {"汪洁", 2000}}},
          {"急诊科", {{"田野", 1500}, {"任重", 1500}}}}},
    };
}

// Clamping t lets callers pass plain pixel distances: below 0 gives from, above 1 gives to. The
// subtraction is done in int, so a falling channel works too. From 21 to 100 at 0.5 is 60.5, which
// rounds to 61.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * std::clamp(t, 0.0, 1.0)));
}

Rgb mix(Rgb from, Rgb to, double t) {
    return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t)};
}

// A diagonal gradient with a white disc holding a cross in the hospital's
// colour: recognisable as a hospital tile at 60 pixels and at 100.
std::string coverPicture(Rgb top, Rgb bottom) {
    constexpr int kSize = 160;
    // Pixels run from 0 to 159, so the centre is 79.5, between two pixels, and the picture's
    // shapes come out symmetrical.
    constexpr double kCentre = (kSize - 1) / 2.0;
    constexpr double kRadius = 52;
    constexpr double kArm = 34;    // half length of a cross arm
    constexpr double kWidth = 11;  // half width of a cross arm
    const Rgb white{255, 255, 255};
    RgbImage image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The weight is 0 at the top left corner and 1 at the bottom right, where x + y is
            // 318.
            Rgb colour = mix(top, bottom, (x + y) / (2.0 * (kSize - 1)));
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            // Edges blend over one pixel so the shapes are not jagged.
            const double disc = kRadius + 0.5 - std::hypot(dx, dy);
            // The weight is 1 up to 51.5 pixels from the centre, 0.5 at 52 and 0 from 52.5 on. The
            // disc must be painted before the cross, which would otherwise be covered.
            colour = mix(colour, white, disc);
            // Each value is how far the pixel lies inside one bar, measured to the nearest edge,
            // and is negative outside it.
            const double horizontal = std::min(kArm - std::abs(dx), kWidth - std::abs(dy));
            const double vertical = std::min(kWidth - std::abs(dx), kArm - std::abs(dy));
            // Taking the larger value joins the two bars into one cross. With dy at 0.5, a pixel
            // at dx 33.5 gets 0.5 + 0.5 = 1 and is fully coloured, while its neighbour at 34.5
            // gets 0 and stays white.
            colour = mix(colour, top, std::max(horizontal, vertical) + 0.5);
            image.set(x, y, colour);
        }
    }
    return encodePng(image);
}

// Each call draws the picture and stores it again, so callers that reuse a cover keep the returned
// file name.
std::string storedCover(const DemoHospital& demo, ImageStore& images) {
    return images.store(coverPicture(demo.top, demo.bottom), ImageType::Png).fileName;
}

// Copies the table's views into owning strings and leaves the department and doctor ids empty. The
// order of the table is kept.
std::vector<Department> departmentsOf(const DemoHospital& demo) {
    std::vector<Department> departments;
    for (const DemoDepartment& department : demo.departments) {
        Department added{{}, std::string(department.name), {}};
        for (const DemoDoctor& doctor : department.doctors)
            added.doctors.push_back(Doctor{{}, std::string(doctor.name), doctor.fee});
        departments.push_back(std::move(added));
    }
    return departments;
}

}  // namespace

void seedDemoHospitals(BackendServices& services) {
    HospitalStore store(services.database);
    // A folder that already has hospitals was filled by staff: leave it alone.
    if (!store.isEmpty()) return;
    // The loop takes entries by non-const reference because the cover name is written into each
    // one before it is passed to the store.
    for (DemoHospital& demo : demoHospitals()) {
        // Stored like an upload, so the picture is served from the root.
        demo.fields.cover = storedCover(demo, services.images);
        std::vector<Department> departments = departmentsOf(demo);
        store.add(demo.fields, departments);
    }
}

// Unlike seedDemoHospitals, this does not ask whether the store is empty. Covers are stored before
// addMany starts, so six pictures are made whatever the count, even for 0.
void seedManyHospitals(HospitalStore& store, ImageStore& images, std::size_t count) {
    std::vector<DemoHospital> demos = demoHospitals();
    for (DemoHospital& demo : demos) demo.fields.cover = storedCover(demo, images);
    store.addMany(count, [&](std::size_t i) {
        // With six entries, i = 13 picks entry 1, the east campus, and adds 13 / 6 + 1 = 3 to its
        // name. The first round, i from 0 to 5, keeps the plain names, so numbering starts at 2.
        const DemoHospital& demo = demos[i % demos.size()];
        // The number is added to a copy; appending to the shared entry would pile up digits round
        // after round.
        HospitalFields fields = demo.fields;
        if (i >= demos.size()) fields.name += std::to_string(i / demos.size() + 1);
        return HospitalStore::MadeHospital{std::move(fields), departmentsOf(demo)};
    });
}

}  // namespace agent_backend
