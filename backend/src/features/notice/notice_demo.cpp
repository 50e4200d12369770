#include "features/notice/notice_demo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "features/notice/notice_store.h"
#include "http/backend_services.h"
#include "support/png_image.h"

namespace agent_backend {
namespace {

// What a demo picture shows: a soft diagonal gradient with a white sun and
// hills, tinted, so every picture of the strip tells apart from the others.
struct DemoPicture {
    Rgb sky;
    Rgb ground;
};

struct DemoNotice {
    std::string_view title;
    std::string_view content;
    std::vector<DemoPicture> pictures;
    bool enabled;
};

std::vector<DemoNotice> demoNotices() {
    const DemoPicture blue{{100, 181, 246}, {21, 101, 192}};
    const DemoPicture green{{165, 214, 167}, {46, 125, 50}};
    const DemoPicture orange{{255, 204, 128}, {230, 81, 0}};
    const DemoPicture purple{{206, 147, 216}, {123, 31, 162}};
    const DemoPicture teal{{128, 203, 196}, {0, 121, 107}};
    return {
        {"春节期间代办服务安排",
         "春节期间（1月28日至2月4日）代办服务照常受理，部分医院门诊停诊，预约前请先确认医院出诊安排"
         "。"
         "节后首个工作日订单较多，请提前下单。",
         {blue, orange},
         true},
        {"新增远程问诊服务",
         "即日起，平台在仁和医院、江南第一人民医院开通远程问诊服务，患者可在线完成问诊并由专人代取"
         "报告。",
         {green},
         true},
        {"系统维护通知",
         "为提升服务质量，平台将于本周六凌晨 2:00 至 4:00 "
         "进行系统维护，维护期间暂停下单，已支付订单不受影响。",
         {purple, teal, blue},
         false},
        {"就医材料邮寄说明",
         "代办完成后，病历、检查报告等材料将通过快递寄回，请在下单时填写准确的收件地址，签收后请及"
         "时核对。",
         {orange, green},
         false},
        {"夏季儿科门诊高峰提示",
         "暑期为儿科门诊高峰，蓉城儿童医院、西湖妇幼保健院号源紧张，建议提前一周预约加号服务。",
         {teal},
         true},
    };
}

std::uint8_t blend(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * std::clamp(t, 0.0, 1.0)));
}

Rgb blend(Rgb from, Rgb to, double t) {
    return {blend(from.r, to.r, t), blend(from.g, to.g, t), blend(from.b, to.b, t)};
}

std::string drawPicture(const DemoPicture& picture, int variant) {
    constexpr int kSize = 200;
    const Rgb white{255, 255, 255};
    const double sunX = 60 + 40 * (variant % 3);
    const double sunY = 60;
    RgbImage image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgb colour = blend(picture.sky, white, 0.35 - y / (2.0 * kSize));
            // Edges blend over one pixel so the shapes are not jagged.
            colour = blend(colour, white, 22.5 - std::hypot(x - sunX, y - sunY));
            const double hill = 140 + 22 * std::sin((x + 30.0 * variant) / 28.0);
            colour = blend(colour, blend(picture.ground, picture.sky, (y - hill) / 200.0),
                           y - hill + 0.5);
            image.set(x, y, colour);
        }
    }
    return encodePng(image);
}

}  // namespace

void seedDemoNotices(BackendServices& services) {
    NoticeStore store(services.database);
    // A folder that already has notices was filled by staff: leave it alone.
    if (!store.isEmpty()) return;
    int variant = 0;
    for (const DemoNotice& demo : demoNotices()) {
        NoticeFields fields{std::string(demo.title), std::string(demo.content), {}};
        for (const DemoPicture& picture : demo.pictures) {
            // Stored like an upload, so the picture is served from the root.
            fields.images.push_back(
                services.images.store(drawPicture(picture, variant++), ImageType::Png).fileName);
        }
        store.add(fields, demo.enabled);
    }
}

}  // namespace agent_backend
