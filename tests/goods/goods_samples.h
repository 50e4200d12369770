// Records as the back end answers them, for the catalogue's tests.
#pragma once

#include "json/json.h"

// The fee is in hundredths and feeText is the same amount as text; neither is derived from the
// other, so a caller that changes one must pass both, as in 3999 with "39.99".
inline agent::Json goodsJson(const char* id, const char* name, int type, bool enable,
                             qint64 fee = 19999, const char* feeText = "199.99", int discount = 95,
                             int secondaryDiscount = 90) {
    agent::Json json = agent::Json::object();
    json["id"] = id;
    json["fee"] = fee;
    json["feeText"] = feeText;
    json["discount"] = discount;
    json["secondaryDiscount"] = secondaryDiscount;
    json["goodsName"] = name;
    json["type"] = type;
    json["enable"] = enable;
    return json;
}

// Price and discounts are fixed because the page test looks for them in a row's text: 365 days
// reads ￥199, 95% and 90%. The flag's key is "enabled" here, but "enable" in the other records.
inline agent::Json consultJson(const char* id, const char* name, bool enabled, int days = 7) {
    agent::Json json = agent::Json::object();
    json["id"] = id;
    json["goodsName"] = name;
    json["discount"] = 95;
    json["secondaryDiscount"] = 90;
    json["fee"] = 19900;
    json["feeText"] = "199";
    json["durationOfDay"] = days;
    json["enabled"] = enabled;
    return json;
}

// Also nested whole inside inquiryDurationJson, so a change of keys here reaches both the plan
// list and the services.
inline agent::Json planJson(int index, const char* description) {
    agent::Json json = agent::Json::object();
    json["index"] = index;
    json["planDescription"] = description;
    return json;
}

inline agent::Json inquiryDurationJson(const char* id, const char* name, int type, bool enable,
                                       int plan = 1, const char* description = "按小时计费") {
    agent::Json json = agent::Json::object();
    json["id"] = id;
    json["hourFee"] = 8000;
    json["hourFeeText"] = "80";
    json["hourStart"] = 1;
    json["step1AppendFee"] = 2000;
    json["step1AppendFeeText"] = "20";
    json["step2AppendFee"] = 0;
    json["step2AppendFeeText"] = "0";
    // 6050 pairs with "60.5": the text drops the trailing zero.
    json["step3AppendFee"] = 6050;
    json["step3AppendFeeText"] = "60.5";
    json["enable"] = enable;
    json["goodsName"] = name;
    json["plan"] = planJson(plan, description);
    agent::Json typeJson = agent::Json::object();
    typeJson["value"] = type;
    // Any type other than 2 gets the second name, so a new type needs its own case.
    typeJson["name"] = type == 2 ? "问诊" : "代办";
    json["type"] = typeJson;
    return json;
}
