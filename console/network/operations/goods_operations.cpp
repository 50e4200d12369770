// The service catalogue: goods of four kinds, consultation packages and
// inquiry-duration services with their charging plans.
#include "network/authed_http_client.h"

namespace agent {
namespace {

// Gives the last path segment of the calls that switch an entry, so true must stay "on" and false
// "off".
QString onOrOff(bool enable) {
    return enable ? QStringLiteral("on") : QStringLiteral("off");
}

// Shared by create and edit, so both send the same eight fields. An edited service's id is not
// among them; it goes in the path. The four fees are plain integers, so the compiler does not
// notice two of them swapped.
Json inquiryDurationBody(qint64 hourFee, int hourStart, qint64 step1AppendFee,
                         qint64 step2AppendFee, qint64 step3AppendFee, const QString& name,
                         int plan, int type) {
    Json body = Json::object();
    body["hourFee"] = hourFee;
    body["hourStart"] = hourStart;
    body["step1AppendFee"] = step1AppendFee;
    body["step2AppendFee"] = step2AppendFee;
    body["step3AppendFee"] = step3AppendFee;
    body["name"] = toStdString(name);
    body["plan"] = plan;
    body["type"] = type;
    return body;
}

}  // namespace

// The type travels in a POST body, which also makes it part of LoadedLists::keyOf: goods(0) is
// kept under {"type":0}, apart from the lists of other types. Changing this path or body changes
// that key.
Pending<Resp> AuthedHttpClient::goods(int type) const {
    Json body = Json::object();
    body["type"] = type;
    return post("goods/", body, ResultKind::List, Secure::BodyAndResult);
}

// Despite the name, true switches the goods on: id 7 with true posts to "goods/7/on". The state is
// in the path, so there is no body.
Pending<Resp> AuthedHttpClient::goodsDisable(const QString& id, bool enable) const {
    return post("goods/" + id + "/" + onOrOff(enable), std::nullopt, ResultKind::Any,
                Secure::Result);
}

// The id must not be empty, or the path is just "goods/".
Pending<Resp> AuthedHttpClient::deleteGoods(const QString& id) const {
    return del("goods/" + id, std::nullopt, ResultKind::Any, Secure::Result);
}

// PUT on the collection path creates; editGoods uses POST with the id appended.
Pending<Resp> AuthedHttpClient::createGoods(const QString& goodsName, qint64 fee, int type,
                                            int discount, int secondaryDiscount) const {
    Json body = Json::object();
    body["goodsName"] = toStdString(goodsName);
    body["discount"] = discount;
    body["type"] = type;
    body["fee"] = fee;
    body["secondaryDiscount"] = secondaryDiscount;
    return put("goods/", body, ResultKind::Any, Secure::BodyAndResult);
}

// The body has no type, so this call cannot ask for a change of kind. An empty id would leave
// "goods/", the path that goods() posts to.
Pending<Resp> AuthedHttpClient::editGoods(const QString& goodsName, qint64 fee, int discount,
                                          int secondaryDiscount, const QString& id) const {
    Json body = Json::object();
    body["goodsName"] = toStdString(goodsName);
    body["discount"] = discount;
    body["fee"] = fee;
    body["secondaryDiscount"] = secondaryDiscount;
    return post("goods/" + id, body, ResultKind::Any, Secure::Result);
}

Pending<Resp> AuthedHttpClient::consultGoodsList() const {
    return get("consult/goods/all", ResultKind::List);
}

// Shares its path with consultEditGoods; the PUT method and the missing id mark a new package.
Pending<Resp> AuthedHttpClient::consultCreateGoods(const QString& name, qint64 fee, int discount,
                                                   int secondaryDiscount, int durationOfDay) const {
    Json body = Json::object();
    body["discount"] = discount;
    body["secondaryDiscount"] = secondaryDiscount;
    body["name"] = toStdString(name);
    body["fee"] = fee;
    body["durationOfDay"] = durationOfDay;
    return put("consult/goods/", body);
}

// The id goes in the body here, not in the path as in editGoods. Two int discounts come before it
// and durationOfDay after it, so check the argument order at the call.
Pending<Resp> AuthedHttpClient::consultEditGoods(const QString& name, qint64 fee, int discount,
                                                 int secondaryDiscount, const QString& id,
                                                 int durationOfDay) const {
    Json body = Json::object();
    body["id"] = toStdString(id);
    body["discount"] = discount;
    body["secondaryDiscount"] = secondaryDiscount;
    body["name"] = toStdString(name);
    body["fee"] = fee;
    body["durationOfDay"] = durationOfDay;
    return post("consult/goods/", body);
}

// Sends the wanted state as a JSON boolean in the body, without onOrOff.
Pending<Resp> AuthedHttpClient::consultChangeState(const QString& id, bool enabled) const {
    Json body = Json::object();
    body["id"] = toStdString(id);
    body["enabled"] = enabled;
    return post("consult/goods/changeState", body);
}

// This DELETE names its target in the body, so dropping the body would leave no id in the request.
Pending<Resp> AuthedHttpClient::consultDeleteGoods(const QString& id) const {
    Json body = Json::object();
    body["id"] = toStdString(id);
    return del("consult/goods/", body);
}

Pending<Resp> AuthedHttpClient::allPlan() const {
    return get("inquiryDuration/plan", ResultKind::List, Secure::Result);
}

Pending<Resp> AuthedHttpClient::inquiryDurationGoods() const {
    return get("inquiryDuration/", ResultKind::List);
}

// Takes the default result kind and security of put, as no further arguments are given.
Pending<Resp> AuthedHttpClient::createInquiryDurationService(
    qint64 hourFee, int hourStart, qint64 step1AppendFee, qint64 step2AppendFee,
    qint64 step3AppendFee, const QString& name, int plan, int type) const {
    return put("inquiryDuration/",
               inquiryDurationBody(hourFee, hourStart, step1AppendFee, step2AppendFee,
                                   step3AppendFee, name, plan, type));
}

// Sends the full set of fields, unchanged ones too. The path ends in a slash after the id, for
// example "inquiryDuration/7/", and joinUrl keeps a trailing slash.
Pending<Resp> AuthedHttpClient::editInquiryDurationService(
    qint64 hourFee, int hourStart, qint64 step1AppendFee, qint64 step2AppendFee,
    qint64 step3AppendFee, const QString& name, int plan, int type, const QString& id) const {
    return post("inquiryDuration/" + id + "/",
                inquiryDurationBody(hourFee, hourStart, step1AppendFee, step2AppendFee,
                                    step3AppendFee, name, plan, type));
}

// The id and state form the path, as in "inquiryDuration/7/off"; no body is passed.
Pending<Resp> AuthedHttpClient::enableOrDisableInquiryDurationService(const QString& id,
                                                                      bool enable) const {
    return post("inquiryDuration/" + id + "/" + onOrOff(enable));
}

// With an empty id the doubled slash would collapse in joinUrl to "inquiryDuration/", the path of
// the whole list.
Pending<Resp> AuthedHttpClient::deleteInquiryDurationService(const QString& id) const {
    return del("inquiryDuration/" + id + "/");
}

}  // namespace agent
