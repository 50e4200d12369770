// Agency orders as the back end sends them, every part present and every
// key in the order the records declare, for the order tests to adjust.
#pragma once

#include <QString>

#include "json/json.h"

namespace order_samples {

using agent::Json;

// The pages choose their wording by the value, with 1 for awaiting payment and 2 for paid, so a
// test may change the value and leave the name.
inline Json paymentState(int value, const char* name) {
    return Json{{"value", value}, {"name", name}};
}

// The keys shared by the paid parts. The prefix keeps ids and numbers apart: "reg" gives "reg-id"
// and "reg-NO-1". The fee is the text times 100, as in 19900 and "199.00", and the caller must
// keep the two in step.
inline Json common(const std::string& prefix, int fee, const char* feeText) {
    Json part = Json::object();
    part["fee"] = fee;
    part["feeText"] = feeText;
    part["price"] = feeText;
    part["id"] = prefix + "-id";
    part["orderNumber"] = prefix + "-NO-1";
    part["orderDate"] = "2024-05-01 08:00:00";
    part["discount"] = 100;
    return part;
}

inline Json basicOrderInfo() {
    Json basic = common("basic", 19900, "199.00");
    basic["disease"] = "高血压";
    basic["adult"] = true;
    basic["hospitalName"] = "仁和医院";
    basic["hospitalArea"] = "主院区";
    // Day and time in one string, which the detail page splits; an empty value leaves out the
    // visit entry.
    basic["processDate"] = "2024-05-02 09:30";
    basic["description"] = "陪诊取药";
    basic["patientId"] = "p-1";
    basic["patientName"] = "张三";
    basic["age"] = 41;
    basic["sex"] = 1;
    return basic;
}

inline Json registrationOrderInfo() {
    Json registration = common("reg", 5000, "50.00");
    registration["doctor"] = "王医生";
    registration["doctorId"] = "doc-1";
    registration["departmentId"] = "dep-1";
    registration["departmentName"] = "心内科";
    // Bare file names here and in the documents; the window test answers them under the same names
    // after a slash.
    registration["medicalCardQrCode"] = "qr-1.png";
    registration["registrationInformation"] = "slip-1.png";
    registration["isAppend"] = false;
    return registration;
}

inline Json appendRegisteredOrderInfo() {
    Json append = common("append", 3000, "30.00");
    append["doctor"] = "王医生";
    append["doctorId"] = "doc-1";
    return append;
}

// An empty express number means that none is known yet, which holds back the inquiry period when
// sendByPost is true.
inline Json resources(bool sendByPost, const char* expressNumber) {
    Json documents = Json::object();
    documents["id"] = "res-1";
    documents["sendByPost"] = sendByPost;
    documents["resources"] = Json::array({"doc-a.png", "doc-b.png"});
    documents["expressNumber"] = expressNumber;
    return documents;
}

inline Json duration() {
    Json period = Json::object();
    period["id"] = "dur-1";
    period["start"] = "2024-05-01 09:00";
    period["end"] = "2024-05-01 10:30";
    // Agrees with the other values: 09:00 to 10:30 is 1.5 hours, and at 100.00 an hour that makes
    // the 150.00 below. Nothing recalculates it, so change them together.
    period["duration"] = "1.5小时";
    period["name"] = "标准问诊时长";
    period["plan"] = Json{{"index", 1}, {"planDescription", "按小时计费"}};
    period["hourFee"] = "100.00";
    period["hourStart"] = 1;
    period["step1AppendFee"] = "10.00";
    period["step2AppendFee"] = "20.00";
    period["step3AppendFee"] = "30.00";
    period["type"] = Json{{"value", 1}, {"name", "按时计费"}};
    period["orderNumber"] = "dur-NO-1";
    period["orderDate"] = "2024-05-01 10:31:00";
    period["fee"] = 15000;
    period["feeText"] = "150.00";
    return period;
}

// A `back` of 1 means the documents are to be returned and 0 that they are not; the address is
// filled in either way.
inline Json trackBack(int back, const char* expressNumber) {
    Json record = Json::object();
    record["trackBack"] = back;
    record["expressNumber"] = expressNumber;
    record["deliveryAddress"] = "一路1号";
    record["deliveryName"] = "李四";
    record["deliveryPhone"] = "13800000000";
    return record;
}

// An order at `step` with every part filled in.
inline Json agentOrder(const std::string& id, int step, int state = 0) {
    Json order = Json::object();
    order["id"] = id;
    order["userName"] = "user-" + id;
    order["userId"] = "U20240501xyz";
    order["patientName"] = "张三";
    order["patientId"] = "p-1";
    // Limits how many pages are shown, but not the data: even an order at step 1 carries all the
    // later parts.
    order["step"] = step;
    order["state"] = state;
    order["basicPaymentState"] = paymentState(2, "已支付");
    order["appendNeeded"] = 1;
    order["registrationPaymentState"] = paymentState(2, "已支付");
    order["outpatientExpensesPaymentState"] = paymentState(0, "无");
    order["remoteServicePaymentState"] = paymentState(1, "待支付");
    order["remoteServiceNeeded"] = 1;
    order["inquiryPaymentState"] = paymentState(1, "待支付");
    order["infoNeededToBeMail"] = 1;
    order["basicOrderInfo"] = basicOrderInfo();
    order["registrationOrderInfo"] = registrationOrderInfo();
    order["appendRegisteredOrderInfo"] = appendRegisteredOrderInfo();
    order["remoteServiceOrderInfo"] = common("remote", 2000, "20.00");
    // Not by post, so at step 4 the inquiry period can be added without further changes.
    order["resources"] = resources(false, "");
    order["duration"] = duration();
    // To be returned and without a number, so at step 6 the express number is asked for.
    order["trackBack"] = trackBack(1, "");
    return order;
}

}  // namespace order_samples
