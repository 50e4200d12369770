/*
 * Fills empty order tables with sample orders and draws the pictures they refer to. A patient
 * number picks the person, hospital, doctor and postal choices and seeds the drawings; the
 * pictures go into the image store, and their file names into the PatientChoices. Agency and
 * inquiry orders are then added at step 1 and pushed forward through the same workflow functions
 * that real orders use, so their records have the real layout. Consultation orders need no moves,
 * because their state follows from payment and start date.
 */
#include "features/order/order_demo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "features/order/consult_order_store.h"
#include "features/order/inquiry_workflow.h"
#include "features/order/order_service_terms.h"
#include "features/order/order_store.h"
#include "http/backend_services.h"
#include "storage/image_store.h"
#include "support/png_image.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// Paints a rectangle clipped to the image, so parts beyond an edge are skipped. With x0 = -5 and w
// = 10, columns 0 to 4 are painted.
void fill(RgbImage& image, int x0, int y0, int w, int h, Rgb colour) {
    for (int y = std::max(0, y0); y < std::min(image.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x0 + w); ++x)
            image.set(x, y, colour);
}

std::string store(ImageStore& images, const RgbImage& image) {
    return images.store(encodePng(image), ImageType::Png).fileName;
}

// A pseudo-random bit source, so that each patient's pictures differ but a
// demo looks the same every time.
struct Bits {
    std::uint32_t state;
    bool next() {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. Bit 16 is taken
        // because the lowest bits of such a generator repeat quickly: bit 0 merely alternates.
        state = state * 1664525u + 1013904223u;
        return (state >> 16) & 1u;
    }
};

// A QR-code-like square: the three finder patterns and random modules.
std::string drawQrCode(ImageStore& images, int seed) {
    constexpr int modules = 25;
    constexpr int scale = 10;
    constexpr int margin = 25;
    // 25 modules of 10 pixels with a margin of 25 on both sides make a square of 300 pixels.
    RgbImage image(modules * scale + 2 * margin, modules * scale + 2 * margin);
    fill(image, 0, 0, image.width(), image.height(), {255, 255, 255});
    Bits bits{static_cast<std::uint32_t>(seed * 7919 + 17)};
    // Gives -1 outside the 7 by 7 pattern, else 1 for dark and 0 for light. The ring is the
    // distance from the centre: 3 is the dark frame, 2 the light gap, 0 and 1 the dark 3 by 3
    // core.
    const auto finder = [](int x, int y, int fx, int fy) {
        const int dx = x - fx;
        const int dy = y - fy;
        if (dx < 0 || dy < 0 || dx > 6 || dy > 6) return -1;
        const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
        return ring == 3 || ring <= 1 ? 1 : 0;
    };
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            int dark = -1;
            for (const auto& [fx, fy] :
                 std::array<std::pair<int, int>, 3>{{{0, 0}, {18, 0}, {0, 18}}}) {
                const int in = finder(x, y, fx, fy);
                if (in >= 0) dark = in;
            }
            // The light lines beside the finders: 7 is the first module after a pattern at 0, and
            // 17 the last one before a pattern at 18.
            const bool separator = (x == 7 && y <= 7) || (y == 7 && x <= 7) ||
                                   (x == 17 && y <= 7) || (y == 7 && x >= 17) ||
                                   (x == 7 && y >= 17) || (y == 17 && x <= 7);
            // A bit is drawn only for modules outside the finders and separators. Changing those
            // areas or the loop order would shift the sequence and alter each picture.
            if (dark < 0) dark = separator ? 0 : (bits.next() ? 1 : 0);
            if (dark)
                fill(image, margin + x * scale, margin + y * scale, scale, scale, {20, 20, 20});
        }
    }
    return store(images, image);
}

// A printed registration slip: a coloured header and lines of "text".
std::string drawRegistrationSlip(ImageStore& images, int seed) {
    RgbImage image(360, 220);
    fill(image, 0, 0, 360, 220, {250, 250, 245});
    fill(image, 0, 0, 360, 40, {33, 150, 243});
    fill(image, 16, 12, 140, 16, {255, 255, 255});
    Bits bits{static_cast<std::uint32_t>(seed * 104729 + 3)};
    for (int line = 0; line < 7; ++line) {
        // Lines are 180 to 280 pixels wide. The longest run to x = 296 and reach under the stamp,
        // which is why the stamp is painted after them.
        const int width = 120 + (bits.next() ? 120 : 60) + (bits.next() ? 40 : 0);
        fill(image, 16, 56 + line * 22, width, 8, {120, 120, 120});
    }
    fill(image, 280, 150, 60, 50, {229, 57, 53});  // the hospital's stamp
    // Paper colour over all but the outer 6 pixels turns the red block into a frame.
    fill(image, 286, 156, 48, 38, {250, 250, 245});
    return store(images, image);
}

// A page of the patient's documents: a report with a chart.
std::string drawDocument(ImageStore& images, int seed, int page) {
    RgbImage image(240, 320);
    fill(image, 0, 0, 240, 320, {255, 255, 255});
    fill(image, 0, 0, 240, 6, page % 2 ? Rgb{67, 160, 71} : Rgb{142, 36, 170});
    fill(image, 16, 20, 120, 12, {60, 60, 60});
    // The page number is part of the seed, so one patient's pages differ from each other.
    Bits bits{static_cast<std::uint32_t>(seed * 31 + page * 131 + 5)};
    for (int line = 0; line < 8; ++line)
        fill(image, 16, 48 + line * 14, 140 + (bits.next() ? 60 : 20), 5, {150, 150, 150});
    for (int bar = 0; bar < 6; ++bar) {
        // Bars are 30 to 90 pixels high and stand on the line y = 300, so their tops stay at 210
        // or lower, clear of the text lines that end at 151.
        const int height = 20 + (bits.next() ? 40 : 10) + (bits.next() ? 30 : 0);
        fill(image, 24 + bar * 34, 300 - height, 22, height, {66, 133, 244});
    }
    return store(images, image);
}

// One agency order to seed: the patient number, the step to reach, and the state to end it with,
// where 0 leaves it running.
struct DemoOrder {
    int patient;
    int step;
    int state;                     // ended orders end at their step
    bool documentsPosted = false;  // at step 4: the patient's express number is in
};

}  // namespace

DemoPictures drawDemoPictures(int n, ImageStore& images) {
    DemoPictures pictures;
    pictures.registrationSlip = drawRegistrationSlip(images, n);
    pictures.medicalCardQrCode = drawQrCode(images, n);
    // Even patient numbers get two pages and odd ones three.
    for (int page = 0; page < 2 + n % 2; ++page)
        pictures.documents.push_back(drawDocument(images, n, page));
    return pictures;
}

// Draws and stores new pictures at each call; the other overload reuses pictures that already
// exist.
PatientChoices demoPatient(int n, ImageStore& images) {
    return demoPatient(n, drawDemoPictures(n, images));
}

// The number must not be negative, since its remainders index the tables. The same number gives
// the same choices, apart from the pictures passed in and the appointment date, which depends on
// the current day.
PatientChoices demoPatient(int n, const DemoPictures& pictures) {
    struct Person {
        const char* name;
        int age;
        int sex;
        const char* disease;
        const char* description;
    };
    static constexpr Person people[] = {
        {"张秀兰", 67, 1, "2型糖尿病", "每月复诊开药，家属不在本地，需陪诊并代取药"},
        {"李建国", 72, 0, "冠心病", "心内科专家复诊，需挂号并陪同检查"},
        {"王芳", 34, 1, "甲状腺结节", "超声复查后请专家解读报告"},
        {"赵磊", 45, 0, "腰椎间盘突出", "骨科门诊，行动不便需全程陪诊"},
        {"陈静", 29, 1, "过敏性鼻炎", "代问诊并邮寄病历资料"},
        {"刘洋", 58, 0, "高血压", "调整用药方案，需带齐既往检查单"},
    };
    static constexpr const char* hospitals[][3] = {{"仁和医院", "主院区", "心内科"},
                                                   {"仁和医院", "东院区", "内科"},
                                                   {"江南第一人民医院", "主院区", "骨科"}};
    static constexpr const char* doctors[] = {"王建国", "李秀英", "孙丽", "林峰"};
    // Six is a multiple of three, so a person keeps the same hospital for any number, while the
    // doctor changes: 1 and 7 give the same person and hospital but different doctors.
    const Person& person = people[n % 6];
    const auto& hospital = hospitals[n % 3];
    PatientChoices c;
    // Every fourth account has no display name: the list shows part of its id.
    c.userName = n % 4 == 3 ? "" : std::string("用户") + std::to_string(1000 + n);
    c.userId = "U20240501" + std::to_string(100 + n);
    c.patientName = person.name;
    c.age = person.age;
    c.sex = person.sex;
    c.disease = person.disease;
    c.description = person.description;
    c.hospitalName = hospital[0];
    c.hospitalArea = hospital[1];
    c.departmentName = hospital[2];
    c.doctor = doctors[n % 4];
    // The appointment lies one to five days ahead, so a demo does not start with past dates.
    // Number 3 gives four days from now at 09:30.
    c.processDate =
        formatLocalTime(nowMs() + std::int64_t{86'400'000} * (1 + n % 5)).substr(0, 10) +
        (n % 2 ? " 09:30" : " 14:00");
    // These two flags are 1 for yes and -1 for no, unlike the plain booleans below.
    c.appendNeeded = n % 3 == 1 ? 1 : -1;
    c.remoteNeeded = n % 2 == 0 ? 1 : -1;
    c.sendByPost = n % 3 == 2;
    c.returnByPost = n % 2 == 1 || n % 5 == 0;
    c.registrationSlip = pictures.registrationSlip;
    c.medicalCardQrCode = pictures.medicalCardQrCode;
    c.documents = pictures.documents;
    return c;
}

namespace {

// Inquiry orders at every step and question state: a question awaiting the
// patient, one confirmed, one not accepted and written again, the inquiry
// fee awaiting payment and paid, a result, and an ended order.
void seedDemoInquiryOrders(BackendServices& services) {
    OrderStore store(services.database, OrderKind::Inquiry);
    // Existing inquiry orders, demo or real, stop the seeding, so a restart adds no duplicates.
    if (!store.isEmpty()) return;
    const bool remote = services.settings.inquiryRemoteService;
    const InquiryServiceTerms terms = inquiryOrderTerms(services.database);
    const int questionStep = remote ? 3 : 2;
    // One inquiry order to seed; the number of moves, not a target step, fixes how far it gets,
    // because several events happen while the step stays at 4.
    struct Demo {
        int patient;
        int moves;         // advances from step 1
        bool rejectFirst;  // the first question was not accepted, a second one was written
        bool rejectLast;   // the last question was not accepted: staff must write again
        int state;
    };
    // From the question step on, each advance is one event: question,
    // confirmation, period, payment, result.
    const int q = questionStep - 1;
    const Demo demos[] = {
        {20, 0, false, false, 0},     {21, 1, false, false, 0},     {22, q, false, false, 0},
        {23, q + 1, false, false, 0}, {24, q + 1, false, true, 0},  {25, q + 2, false, false, 0},
        {30, q + 2, true, false, 0},  {26, q + 3, false, false, 0}, {27, q + 4, false, false, 0},
        {28, q + 5, true, false, 0},  {29, q + 2, false, false, 2},
    };
    const std::int64_t now = nowMs();
    for (const Demo& demo : demos) {
        PatientChoices choices = demoPatient(demo.patient, services.images);
        // The doctor and recommendation must be set before the order is added, because its record
        // is built from these choices. Even numbers have a chosen doctor, and two of three numbers
        // a recommendation.
        choices.doctorChosen = demo.patient % 2 == 0;
        if (demo.patient % 3 != 1) {
            choices.recommendDepartment = choices.departmentName;
            choices.recommendDoctor = demo.patient % 3 == 0 ? "周明" : "吴婷";
        }
        const std::string id = store.add(choices, terms, "demo");
        // Wraps each event as a change by "demo" with an empty text as its result, so the callers
        // below pass only the action and the edit.
        const auto change = [&](const char* action, const std::function<void(StoredOrder&)>& what) {
            store.change(id, "demo", action, [&](StoredOrder& stored) {
                what(stored);
                return std::string();
            });
        };
        const auto reject = [&] {
            change("question not accepted", [](StoredOrder& s) { answerQuestion(s.order, false); });
        };
        for (int move = 0; move < demo.moves; ++move) {
            // By move q + 1 the first question is waiting. It is refused and replaced here, and
            // the advance that follows confirms the second one. A row with rejectFirst therefore
            // needs at least q + 2 moves.
            if (demo.rejectFirst && move == q + 1) {
                reject();
                change("question", [&](StoredOrder& s) {
                    commitQuestion(
                        s.order,
                        "请补充" + s.choices.disease + "最近一次检查的结果和目前的用药清单。",
                        remote, now);
                });
            }
            change("advanced", [&](StoredOrder& s) {
                // Uses the choices and terms stored with the order, as a later real advance would.
                advanceInquiryOrder(s.order, s.choices, s.terms, remote, now);
            });
        }
        // The refusal needs a question that is still waiting, so rejectLast fits only a row of q +
        // 1 moves. Ending comes last because the workflow functions refuse an order that is not
        // running.
        if (demo.rejectLast) reject();
        if (demo.state != 0)
            change("ended", [&](StoredOrder& s) { endOrder(s.order, demo.state); });
    }
}

// Consultation-service orders: in effect, with a second purchase awaiting
// payment, not in effect, expired, refunded, and one with no purchase
// records or documents at all.
void seedDemoConsultOrders(BackendServices& services) {
    ConsultOrderStore store(services.database);
    if (!store.isEmpty()) return;
    const std::int64_t today = dayNumber(formatLocalTime(nowMs()).substr(0, 10));
    // Start dates are set relative to today, so the orders show the intended states on the day of
    // seeding and then age like real ones.
    const auto daysAgo = [&](int days) { return dateOfDay(today - days); };
    const auto order = [](int n, std::vector<std::string> documents,
                          std::vector<ConsultPurchase> purchases) {
        static constexpr const char* names[][4] = {
            {"孙丽华", "慢性胃炎", "近三个月反复胃胀，想请专家看检查报告"},
            {"周国强", "高血压", "血压波动大，需调整用药建议"},
            {"吴敏", "乳腺增生", "复查后咨询是否需要手术"},
            {"郑浩", "痛风", "尿酸偏高，咨询饮食和用药"},
            {"冯雪", "哮喘", "孩子换季发作，咨询长期控制方案"},
            {"何伟", "失眠", "长期入睡困难，咨询调理办法"},
        };
        ConsultOrderChoices c;
        c.userName = n % 3 == 2 ? "" : "用户" + std::to_string(2000 + n);
        c.userId = "U20240601" + std::to_string(300 + n);
        c.patientName = names[n % 6][0];
        c.age = 30 + n * 7;
        c.sex = n % 2;
        c.disease = names[n % 6][1];
        c.description = names[n % 6][2];
        c.documents = std::move(documents);
        c.purchases = std::move(purchases);
        return c;
    };
    // The purchase values are price, discount, valid days, payment and start. Here 30 days began
    // 10 days ago, so 20 remain and the order is at step 2.
    store.add(
        order(0, {"胃镜检查报告（2页）", "血常规化验单"}, {{19900, 100, 30, 2, daysAgo(10)}}));
    // The paid purchase has 50 of its 90 days left and alone sets the order's dates; the unpaid
    // one is listed with its full 90 days.
    store.add(order(1, {"24小时动态血压报告"},
                    {{29900, 90, 90, 2, daysAgo(40)}, {29900, 90, 90, 1, kNoValidityDate}}));
    store.add(order(2, {}, {{19900, 100, 30, 1, kNoValidityDate}}));
    // 30 days that began 45 days ago ended 15 days ago, which gives step 4 and state 1.
    store.add(order(3, {"尿酸化验单"}, {{19900, 100, 30, 2, daysAgo(45)}}));
    // A refunded purchase is not in effect, so the order falls back to step 1.
    store.add(order(4, {"肺功能检查报告"}, {{9900, 100, 7, 3, kNoValidityDate}}));
    store.add(order(5, {}, {}));
}

}  // namespace

void seedDemoOrders(BackendServices& services) {
    // The other two kinds come first because each checks its own orders; after the early return
    // below they would be skipped whenever agency orders exist.
    seedDemoInquiryOrders(services);
    seedDemoConsultOrders(services);
    OrderStore store(services.database);
    if (!store.isEmpty()) return;
    const InquiryServiceTerms terms = agencyInquiryTerms(services.database);
    // Every step and every state: documents by post with and without their
    // number at step 4, returns with and without a number at steps 6 and 7.
    static constexpr DemoOrder orders[] = {
        {0, 1, 0},       {1, 2, 0},  {2, 2, 0},  {3, 3, 0},  {4, 3, 0},  {5, 4, 0},
        {8, 4, 0, true}, {6, 4, 0},  {11, 5, 0}, {7, 6, 0},  {16, 6, 0}, {17, 7, 0},
        {12, 7, 0},      {13, 2, 2}, {14, 3, 3}, {15, 5, 4},
    };
    const std::int64_t now = nowMs();
    for (const DemoOrder& demo : orders) {
        const PatientChoices choices = demoPatient(demo.patient, services.images);
        const std::string id = store.add(choices, terms, "demo");
        // Moves the order once and returns its new step, which the callback copies out of the
        // stored record.
        const auto advance = [&] {
            int step = 0;
            store.change(id, "demo", "advanced", [&](StoredOrder& stored) {
                advanceOrder(stored.order, stored.choices, stored.terms, now);
                step = stored.order.value("step", 0);
                return std::string();
            });
            return step;
        };
        // Documents by post take two moves at step 4: posted, then the period.
        for (int step = 1, moves = 0; step < demo.step && moves < 12; ++moves) step = advance();
        // One further move at step 4 posts the documents and leaves the period still to be
        // entered.
        if (demo.documentsPosted) advance();
        // Ended only after all moves, since the order must be running to reach its step.
        if (demo.state != 0) {
            store.change(id, "demo", "ended", [&](StoredOrder& stored) {
                endOrder(stored.order, demo.state);
                return std::to_string(demo.state);
            });
        }
    }
}

}  // namespace agent_backend
