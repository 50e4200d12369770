/*
 * Builds and changes the JSON record of an agency order as it goes from step 1 to step 7.
 * newAgentOrder lays out the record, advanceOrder moves it one step at a time, and
 * enterInquiryPeriod and enterReturnExpressNumber make the moves out of steps 4 and 6, for direct
 * callers and for advanceOrder alike. These functions share no state beyond the record passed in,
 * whose "step" and "state" decide which calls are accepted. A change that does not fit is refused
 * by throwing ApiError with status 400. Fees are whole hundredths of a yuan throughout, turned
 * into text only for display fields.
 */
#include "features/order/order_workflow.h"

#include <algorithm>
#include <cctype>

#include "features/order/order_messages.h"
#include "http/api_error.h"
#include "rules/field_limits.h"
#include "security/random_text.h"
#include "support/fee_text.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// Only the name is clamped: a value of 5 is recorded as 5 but takes the last name, so the array is
// never read out of bounds.
Json paymentState(int value) {
    static constexpr std::string_view names[] = {"无需支付", "待支付", "已支付", "已退款"};
    return Json{{"value", value}, {"name", names[std::clamp(value, 0, 3)]}};
}

// The seven fields that open every order part.
Json orderPart(std::string_view prefix, std::int64_t fee, int discount) {
    // The number and the date come from one stamp, so they show the same second.
    const OrderStamp stamp = newOrderStamp(prefix);
    Json part = Json::object();
    // Integer arithmetic drops any fraction of a hundredth. A fee of 8000 at discount 90 is stored
    // as 7200, while "price" below keeps the text of the full 8000.
    part["fee"] = fee * discount / 100;
    part["feeText"] = feeText(fee * discount / 100);
    part["price"] = feeText(fee);
    part["id"] = randomHex(8);
    part["orderNumber"] = stamp.number;
    part["orderDate"] = stamp.date;
    part["discount"] = discount;
    return part;
}

// Cuts the seconds off, which leaves exactly the 16 characters parsePeriodTime accepts, so a text
// made here can be passed back in as a period's start or end.
std::string localMinuteText(std::int64_t ms) {
    return formatLocalTime(ms).substr(0, 16);
}

// "yyyy-MM-dd HH:mm" as local time, in milliseconds.
std::int64_t parsePeriodTime(const std::string& text) {
    // The length is checked first because ":00" is appended to make a full time: a text that
    // already had seconds would otherwise reach the parser with a second set.
    if (text.size() != 16) throw ApiError(400, order_messages::kBadPeriodTime);
    const auto ms = parseLocalTime(text + ":00");
    if (!ms) throw ApiError(400, order_messages::kBadPeriodTime);
    return *ms;
}

// A record without a "state" counts as running, as the missing key is read as 0.
void requireRunning(const Json& order) {
    if (order.value("state", 0) != 0) throw ApiError(400, order_messages::kOrderNotRunning);
}

// Both bounds belong to the lower stage: 20 minutes cost step1Fee, 21 and 40 cost step2Fee, 41
// costs step3Fee. A rest of 0 costs nothing, so full hours carry no extra stage.
std::int64_t stageFee(const InquiryServiceTerms& terms, std::int64_t restMinutes) {
    if (restMinutes <= 0) return 0;
    if (restMinutes <= 20) return terms.step1Fee;
    if (restMinutes <= 40) return terms.step2Fee;
    return terms.step3Fee;
}

}  // namespace

Json paymentStateRecord(int value) {
    return paymentState(value);
}
Json orderPartRecord(std::string_view prefix, std::int64_t fee, int discount) {
    return orderPart(prefix, fee, discount);
}
std::string periodTimeText(std::int64_t ms) {
    return localMinuteText(ms);
}
void requireRunningOrder(const Json& order) {
    requireRunning(order);
}

Json InquiryServiceTerms::toJson() const {
    return Json{{"name", name},           {"hourFee", hourFee},
                {"hourStart", hourStart}, {"step1Fee", step1Fee},
                {"step2Fee", step2Fee},   {"step3Fee", step3Fee},
                {"plan", plan},           {"planDescription", planDescription},
                {"type", type},           {"typeName", typeName}};
}

// A missing key takes the default the struct itself has, so a record lacking a field still loads.
// A key that is present with an unfitting type makes the JSON library throw.
InquiryServiceTerms InquiryServiceTerms::fromJson(const Json& json) {
    InquiryServiceTerms terms;
    terms.name = json.value("name", "");
    terms.hourFee = json.value("hourFee", std::int64_t{0});
    terms.hourStart = json.value("hourStart", std::int64_t{0});
    terms.step1Fee = json.value("step1Fee", std::int64_t{0});
    terms.step2Fee = json.value("step2Fee", std::int64_t{0});
    terms.step3Fee = json.value("step3Fee", std::int64_t{0});
    terms.plan = json.value("plan", 1);
    terms.planDescription = json.value("planDescription", "");
    terms.type = json.value("type", 1);
    terms.typeName = json.value("typeName", "");
    return terms;
}

// Plan 3 is worked out on its own; every other plan value shares the lower half, where only plan 2
// skips the free hours. With hourStart 1 and 150 minutes, plan 1 charges 90 minutes, that is
// hourFee + step2Fee, and plan 2 charges all 150, that is 2 * hourFee + step2Fee.
std::int64_t inquiryFee(const InquiryServiceTerms& terms, std::int64_t minutes) {
    if (minutes <= 0) return 0;
    if (terms.plan == 3) {
        std::int64_t fee = terms.hourFee;
        // Minutes past the part hourFee covers, which is one hour even when hourStart is 0. Zero
        // or less means the loop adds nothing and the fee is hourFee alone.
        const std::int64_t beyond = minutes - std::max<std::int64_t>(terms.hourStart, 1) * 60;
        const std::int64_t stageFees[] = {terms.step1Fee, terms.step2Fee, terms.step3Fee};
        // A block counts as soon as its first minute is begun. With hourStart 1, 100 minutes leave
        // 40 beyond, so blocks 0 and 1 add step1Fee and step2Fee; at 101 minutes block 2 adds
        // step3Fee. Block 3 starts again with step1Fee.
        for (std::int64_t block = 0; block * 20 < beyond; ++block) fee += stageFees[block % 3];
        return fee;
    }
    const std::int64_t charged = terms.plan == 2 ? minutes : minutes - terms.hourStart * 60;
    // The whole period lies within the free hours: 45 minutes under plan 1 with hourStart 1 give
    // -15 here and cost nothing.
    if (charged <= 0) return 0;
    return (charged / 60) * terms.hourFee + stageFee(terms, charged % 60);
}

std::string durationText(std::int64_t minutes) {
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    std::string text;
    if (hours > 0) text += std::to_string(hours) + "小时";
    // Zero minutes are written out only when there are no hours, so 120 gives just the hours and 0
    // still gives a text instead of an empty one.
    if (rest > 0 || hours == 0) text += std::to_string(rest) + "分钟";
    return text;
}

// The number is the prefix in capitals, the 14 digits of the local time and a random tail, which
// tells apart numbers given within the same second. The clock is read once so that number and date
// agree.
OrderStamp newOrderStamp(std::string_view prefix) {
    const std::int64_t now = nowMs();
    const std::string local = formatLocalTime(now);
    std::string digits;
    for (char c : local.substr(0, 19))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    std::string number(prefix);
    for (char& c : number) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {number + digits + randomHex(2), local.substr(0, 19)};
}

// Validates the period, prices it and copies the terms in beside the fee, so the record shows what
// the fee was based on. It returns a new record and touches no order, which lets callers refuse a
// period before changing anything.
Json inquiryPeriodRecord(const InquiryServiceTerms& terms, const std::string& start,
                         const std::string& end, std::int64_t nowMs) {
    const std::int64_t startMs = parsePeriodTime(start);
    const std::int64_t endMs = parsePeriodTime(end);
    if (endMs <= startMs) throw ApiError(400, order_messages::kPeriodEndsBeforeStart);
    // A minute of slack for a clock a little ahead of ours.
    if (endMs > nowMs + 60'000) throw ApiError(400, order_messages::kPeriodInFuture);
    // Both texts are whole minutes, so nothing is lost in the division. A period of exactly 1440
    // minutes is accepted and 1441 is refused.
    const std::int64_t minutes = (endMs - startMs) / 60'000;
    if (minutes > 24 * 60) throw ApiError(400, order_messages::kPeriodTooLong);

    const std::int64_t fee = inquiryFee(terms, minutes);
    // The stamp reads the clock itself, so the order date does not follow the nowMs argument,
    // which serves only the check against the future.
    const OrderStamp stamp = newOrderStamp("dur");
    Json duration = Json::object();
    duration["id"] = randomHex(8);
    duration["start"] = start;
    duration["end"] = end;
    duration["duration"] = durationText(minutes);
    duration["name"] = terms.name;
    duration["plan"] = Json{{"index", terms.plan}, {"planDescription", terms.planDescription}};
    duration["hourFee"] = feeText(terms.hourFee);
    duration["hourStart"] = terms.hourStart;
    duration["step1AppendFee"] = feeText(terms.step1Fee);
    duration["step2AppendFee"] = feeText(terms.step2Fee);
    duration["step3AppendFee"] = feeText(terms.step3Fee);
    duration["type"] = Json{{"value", terms.type}, {"name", terms.typeName}};
    duration["orderNumber"] = stamp.number;
    duration["orderDate"] = stamp.date;
    duration["fee"] = fee;
    duration["feeText"] = feeText(fee);
    return duration;
}

void enterInquiryPeriod(Json& order, const InquiryServiceTerms& terms, const std::string& start,
                        const std::string& end, std::int64_t nowMs) {
    requireRunning(order);
    if (order.value("step", 0) != 4) throw ApiError(400, order_messages::kNotAwaitingPeriod);
    // Documents sent by post need their express number before a period can be entered. When
    // "resources" is not an object, as in a new order, this check is passed over.
    const Json& documents = order["resources"];
    if (documents.is_object() && documents.value("sendByPost", false) &&
        documents.value("expressNumber", "").empty()) {
        throw ApiError(400, order_messages::kDocumentsNotArrived);
    }
    // Built before any field is assigned: if the period is refused, the order keeps its step and
    // payment state.
    Json duration = inquiryPeriodRecord(terms, start, end, nowMs);
    // Read before the record is moved into the order, since afterwards the local one no longer
    // holds the fee.
    const std::int64_t fee = duration["fee"].get<std::int64_t>();
    order["duration"] = std::move(duration);
    // A period that costs nothing is marked paid at once, as there is nothing to wait for; the
    // order still goes to step 5 like any other.
    order["inquiryPaymentState"] = paymentState(fee > 0 ? 1 : 2);
    order["step"] = 5;
}

void enterReturnExpressNumber(Json& order, const std::string& expressNumber) {
    requireRunning(order);
    if (order.value("step", 0) != 6) throw ApiError(400, order_messages::kNotAwaitingReturn);
    // The "trackBack" record holds a flag of the same name: 1 means the documents go back to the
    // patient. advanceOrder writes it when leaving step 5.
    Json& back = order["trackBack"];
    if (!back.is_object() || back.value("trackBack", 0) != 1)
        throw ApiError(400, order_messages::kNoReturnNeeded);
    if (!back.value("expressNumber", "").empty())
        throw ApiError(400, order_messages::kAlreadyReturned);
    // Accepts letters, digits and hyphens up to the length limit. The test runs before the first
    // write, so a bad number leaves the order open for another try.
    const bool wellFormed =
        !expressNumber.empty() &&
        expressNumber.size() <= static_cast<std::size_t>(agent_rules::kExpressNumber) &&
        std::all_of(expressNumber.begin(), expressNumber.end(),
                    [](unsigned char c) { return std::isalnum(c) || c == '-'; });
    if (!wellFormed) throw ApiError(400, order_messages::kBadExpressNumber);
    back["expressNumber"] = expressNumber;
    // Step 7 and state 1 are set together: from then on requireRunning refuses further changes.
    order["step"] = 7;
    order["state"] = 1;
}

Json PatientChoices::toJson() const {
    Json json = Json::object();
    json["userName"] = userName;
    json["userId"] = userId;
    json["patientName"] = patientName;
    json["age"] = age;
    json["sex"] = sex;
    json["disease"] = disease;
    json["description"] = description;
    json["hospitalName"] = hospitalName;
    json["hospitalArea"] = hospitalArea;
    json["departmentName"] = departmentName;
    json["doctor"] = doctor;
    json["processDate"] = processDate;
    json["appendNeeded"] = appendNeeded;
    json["remoteNeeded"] = remoteNeeded;
    json["sendByPost"] = sendByPost;
    json["returnByPost"] = returnByPost;
    json["registrationSlip"] = registrationSlip;
    json["medicalCardQrCode"] = medicalCardQrCode;
    json["documents"] = documents;
    json["doctorChosen"] = doctorChosen;
    json["recommendDepartment"] = recommendDepartment;
    json["recommendDoctor"] = recommendDoctor;
    return json;
}

// Reads back what toJson writes. Missing keys take the struct's own defaults, so appendNeeded and
// remoteNeeded become -1, meaning none, rather than 0.
PatientChoices PatientChoices::fromJson(const Json& json) {
    PatientChoices c;
    c.userName = json.value("userName", "");
    c.userId = json.value("userId", "");
    c.patientName = json.value("patientName", "");
    c.age = json.value("age", std::int64_t{0});
    c.sex = json.value("sex", std::int64_t{0});
    c.disease = json.value("disease", "");
    c.description = json.value("description", "");
    c.hospitalName = json.value("hospitalName", "");
    c.hospitalArea = json.value("hospitalArea", "");
    c.departmentName = json.value("departmentName", "");
    c.doctor = json.value("doctor", "");
    c.processDate = json.value("processDate", "");
    c.doctorChosen = json.value("doctorChosen", false);
    c.recommendDepartment = json.value("recommendDepartment", "");
    c.recommendDoctor = json.value("recommendDoctor", "");
    c.appendNeeded = json.value("appendNeeded", -1);
    c.remoteNeeded = json.value("remoteNeeded", -1);
    c.sendByPost = json.value("sendByPost", false);
    c.returnByPost = json.value("returnByPost", false);
    c.registrationSlip = json.value("registrationSlip", "");
    c.medicalCardQrCode = json.value("medicalCardQrCode", "");
    c.documents = json.value("documents", std::vector<std::string>{});
    return c;
}

// Writes every top-level key at once, with null for parts not reached yet. The JSON type keeps
// keys in insertion order, so the order set here stays when later steps replace the values. A new
// key belongs here as well as in the step that fills it.
Json newAgentOrder(const std::string& id, const PatientChoices& c) {
    // 199 yuan without a discount, as 100 is the percentage still to be paid.
    Json basic = orderPart("ag", 19900, 100);
    basic["disease"] = c.disease;
    basic["adult"] = c.age >= 18;
    basic["hospitalName"] = c.hospitalName;
    basic["hospitalArea"] = c.hospitalArea;
    basic["processDate"] = c.processDate;
    basic["description"] = c.description;
    basic["patientId"] = "p-" + id;
    basic["patientName"] = c.patientName;
    basic["age"] = c.age;
    basic["sex"] = c.sex;

    Json order = Json::object();
    order["id"] = id;
    order["userName"] = c.userName;
    order["userId"] = c.userId;
    order["patientName"] = c.patientName;
    order["patientId"] = "p-" + id;
    order["step"] = 1;
    order["state"] = 0;
    order["basicPaymentState"] = paymentState(1);
    order["appendNeeded"] = 0;
    order["registrationPaymentState"] = nullptr;
    order["outpatientExpensesPaymentState"] = paymentState(0);
    order["remoteServicePaymentState"] = nullptr;
    order["remoteServiceNeeded"] = 0;
    order["inquiryPaymentState"] = nullptr;
    order["infoNeededToBeMail"] = c.sendByPost ? 1 : 0;
    order["basicOrderInfo"] = std::move(basic);
    order["registrationOrderInfo"] = nullptr;
    order["appendRegisteredOrderInfo"] = nullptr;
    order["remoteServiceOrderInfo"] = nullptr;
    order["resources"] = nullptr;
    order["duration"] = nullptr;
    order["trackBack"] = nullptr;
    return order;
}

// Each case fills in the parts its step brings. Cases that break share the step increase at the
// end; cases that return have settled the step themselves. The choices are read when a step is
// reached, so they must be the ones the order was made with.
void advanceOrder(Json& order, const PatientChoices& c, const InquiryServiceTerms& terms,
                  std::int64_t nowMs) {
    requireRunning(order);
    const int step = order.value("step", 0);
    switch (step) {
        case 1: {
            order["basicPaymentState"] = paymentState(2);
            Json registration = orderPart("reg", 5000, 100);
            registration["doctor"] = c.doctor;
            registration["doctorId"] = "doc-" + randomHex(4);
            registration["departmentId"] = "dep-" + randomHex(4);
            registration["departmentName"] = c.departmentName;
            registration["medicalCardQrCode"] = c.medicalCardQrCode;
            registration["registrationInformation"] = c.registrationSlip;
            registration["isAppend"] = c.appendNeeded == 1;
            order["registrationOrderInfo"] = std::move(registration);
            // Replaces the 0 of a new order with the patient's choice, 1 or -1.
            order["appendNeeded"] = c.appendNeeded;
            if (c.appendNeeded == 1) {
                Json append = orderPart("add", 3000, 100);
                append["doctor"] = c.doctor;
                // Copied from the registration part, already stored in the order, so both parts
                // name the same doctor id.
                append["doctorId"] = order["registrationOrderInfo"]["doctorId"];
                order["appendRegisteredOrderInfo"] = std::move(append);
                order["registrationPaymentState"] = paymentState(2);
            } else {
                order["registrationPaymentState"] = paymentState(0);
            }
            break;
        }
        case 2:
            order["remoteServiceNeeded"] = c.remoteNeeded;
            if (c.remoteNeeded == 1) {
                // A fee of 8000 at 90 percent, so the part carries 7200 as its fee and the text of
                // 8000 as its price.
                order["remoteServiceOrderInfo"] = orderPart("rs", 8000, 90);
                order["remoteServicePaymentState"] = paymentState(2);
            } else {
                order["remoteServicePaymentState"] = paymentState(0);
            }
            break;
        case 3: {
            Json documents = Json::object();
            documents["id"] = randomHex(8);
            documents["sendByPost"] = c.sendByPost;
            documents["resources"] = c.documents;
            // Left empty even for documents sent by post: step 4 takes the empty number as the
            // sign that they are still on their way.
            documents["expressNumber"] = "";
            order["resources"] = std::move(documents);
            break;
        }
        case 4: {
            // A reference, so the express number set below lands in the order itself. An order
            // with posted documents needs two calls to leave step 4: the first adds the number,
            // the second finds it and enters the period.
            Json& documents = order["resources"];
            if (documents.is_object() && documents.value("sendByPost", false) &&
                documents.value("expressNumber", "").empty()) {
                // The patient posts the documents; the order stays at step 4.
                documents["expressNumber"] = "SF" + std::to_string(nowMs % 10'000'000'000);
                return;
            }
            // Both ends lose their seconds alike, so the period still measures 90 minutes and its
            // end is not in the future. Under plan 1 with hourStart 1 that charges 30 minutes,
            // which is step2Fee.
            enterInquiryPeriod(order, terms, localMinuteText(nowMs - 90 * 60'000),
                               localMinuteText(nowMs), nowMs);
            return;
        }
        case 5: {
            order["inquiryPaymentState"] = paymentState(2);
            Json back = Json::object();
            // This flag decides how step 6 ends. Without a return the delivery fields stay empty.
            back["trackBack"] = c.returnByPost ? 1 : 0;
            back["expressNumber"] = "";
            back["deliveryAddress"] = c.returnByPost ? "北京市海淀区学院路37号3单元502室" : "";
            back["deliveryName"] = c.returnByPost ? c.patientName : "";
            back["deliveryPhone"] = c.returnByPost ? "13800138000" : "";
            order["trackBack"] = std::move(back);
            break;
        }
        case 6:
            if (order["trackBack"].value("trackBack", 0) == 1) {
                // The prefix and digits meet the format check of enterReturnExpressNumber, which
                // also sets step 7 and completes the order.
                enterReturnExpressNumber(order, "YT" + std::to_string(nowMs % 10'000'000'000));
                return;
            }
            // Nothing to send back: the order completes here and the shared line below takes it to
            // step 7.
            order["state"] = 1;
            break;
        // Reached by a record still marked running whose step is outside 1 to 6; a completed one
        // is already refused by requireRunning.
        default:
            throw ApiError(400, order_messages::kOrderComplete);
    }
    order["step"] = step + 1;
}

// The step is left alone, so the record still shows how far the order had come when it ended.
void endOrder(Json& order, int state) {
    requireRunning(order);
    if (state == 4) {
        for (const char* key : {"basicPaymentState", "registrationPaymentState",
                                "remoteServicePaymentState", "inquiryPaymentState"}) {
            Json& payment = order[key];
            // Only payments with value 2 become refunded. Parts not reached are null and are
            // skipped, and those with nothing to pay or still awaiting payment keep their value.
            if (payment.is_object() && payment.value("value", 0) == 2) payment = paymentState(3);
        }
    }
    order["state"] = state;
}

}  // namespace agent_backend
