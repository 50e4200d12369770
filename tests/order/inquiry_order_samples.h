// Inquiry and consultation-service orders as the back end sends them, for
// the order tests to adjust. The inquiry order's parts are the agency
// order's samples under the inquiry layout.
#pragma once

#include "order_samples.h"

namespace order_samples {

// One question record. The row tests use state -1 for a question the patient did not accept, 0 for
// one awaiting an answer and 1 for a confirmed one.
inline Json question(const char* id, int state, const char* content, const char* time) {
    return Json{{"id", id}, {"state", state}, {"content", content}, {"commitTime", time}};
}

// An inquiry order at `step` with every part filled in; its question
// records are one not accepted and one confirmed.
inline Json inquiryOrder(const std::string& id, int step, int consultationState = -1,
                         int inquiryPayment = 2) {
    // Const, so reading a key it lacks is undefined in the JSON library, not a null value: each
    // key copied below must exist in agentOrder's result.
    const Json agent = agentOrder(id, step);
    Json order = Json::object();
    for (const char* key : {"id", "userName", "userId", "patientName", "patientId"})
        order[key] = agent[key];
    order["consultationContent"] = "最近血压多少？";
    // Independent of the records in `content`, which stay -1 and 1 whatever is passed; a test that
    // needs them to agree has to replace `content` as well.
    order["consultationState"] = consultationState;
    for (const char* key :
         {"step", "state", "basicPaymentState", "appendNeeded", "registrationPaymentState",
          "outpatientExpensesPaymentState", "remoteServicePaymentState", "remoteServiceNeeded"})
        order[key] = agent[key];
    // Only the number varies; the label stays "已支付" even for a payment of 1.
    order["inquiryPaymentState"] = paymentState(inquiryPayment, "已支付");
    // A copy of the agency part, extended with both a chosen and a recommended doctor, so a test
    // can take either away.
    Json basic = agent["basicOrderInfo"];
    basic["departmentName"] = "心内科";
    basic["departmentId"] = "dep-1";
    basic["doctorId"] = "doc-1";
    basic["doctorName"] = "王医生";
    basic["recommendDepartmentName"] = "内分泌科";
    basic["recommendDepartmentId"] = "dep-2";
    basic["recommendDoctorId"] = "doc-2";
    basic["recommendDoctorName"] = "李医生";
    order["basicOrderInfo"] = basic;
    for (const char* key : {"registrationOrderInfo", "appendRegisteredOrderInfo",
                            "remoteServiceOrderInfo", "duration"})
        order[key] = agent[key];
    order["content"] = Json::array({question("q-1", -1, "哪里不舒服？", "2024-05-01 09:00:00"),
                                    question("q-2", 1, "最近血压多少？", "2024-05-01 10:00:00")});
    // Present at every step, like the other parts, so what limits the pages in the tests is the
    // step and not missing data.
    order["result"] = Json{
        {"state", 1}, {"content", "按时服药，两周后复查"}, {"commitTime", "2024-05-03 10:00:00"}};
    return order;
}

// `payment` sets three things together: the state number, its label and `activated`. With 2 the
// purchase is activated and "已支付"; any other value gives not activated and "待支付".
inline Json consultPurchase(const char* number, int payment, const char* start, const char* end,
                            const char* remaining) {
    // The assignments below come after the shared fields, so they replace any of the same name.
    Json part = common("consult", 19900, "199.00");
    part["orderNumber"] = number;
    part["activated"] = payment == 2;
    part["start"] = start;
    part["end"] = end;
    part["remaining"] = remaining;
    part["patientId"] = "p-1";
    part["patientName"] = "张三";
    part["age"] = 41;
    part["sex"] = 1;
    part["paymentState"] = paymentState(payment, payment == 2 ? "已支付" : "待支付");
    return part;
}

// The order's dates and days are separate from those of its purchases, so a test can make them
// differ. `purchases` and `documents` are expected to be JSON arrays and are moved into the order.
inline Json consultOrder(const std::string& id, int step, const char* start, const char* end,
                         const char* remaining, Json purchases, Json documents) {
    Json order = Json::object();
    order["id"] = id;
    order["userName"] = "user-" + id;
    order["userId"] = "U20240601abc";
    order["patientName"] = "张三";
    order["patientId"] = "p-1";
    order["step"] = step;
    order["state"] = 0;
    order["start"] = start;
    order["end"] = end;
    order["remaining"] = remaining;
    order["disease"] = "慢性胃炎";
    order["description"] = "请专家看报告";
    order["orderInfo"] = std::move(purchases);
    order["resources"] = std::move(documents);
    return order;
}

}  // namespace order_samples
