// The order lists and the staff actions on running orders.
#include <initializer_list>
#include <utility>

#include "network/authed_http_client.h"

namespace agent {
namespace {

// A body of text values in the order given.
Json textBody(std::initializer_list<std::pair<const char*, QString>> members) {
    // Starts as an object, so an empty list would give {} and not null. Each value goes out as a
    // JSON string, even one that looks like a number: {{"flowId", "7"}} becomes {"flowId":"7"}. A
    // key given twice keeps its last value.
    Json body = Json::object();
    for (const auto& [key, value] : members) body[key] = toStdString(value);
    return body;
}

}  // namespace

// ResultKind::List makes an answer that is neither a list nor null end in an error, so a page can
// rely on one of those two.
Pending<Resp> AuthedHttpClient::agentOrder() const {
    return get("order/agent/", ResultKind::List);
}

Pending<Resp> AuthedHttpClient::inquiryOrder() const {
    return get("order/inquiry/", ResultKind::List);
}

Pending<Resp> AuthedHttpClient::consultOrder() const {
    return get("order/consult/", ResultKind::List);
}

Pending<Resp> AuthedHttpClient::commitAgentDuration(const QString& id, const QString& startDate,
                                                    const QString& endDate) const {
    // The id goes into the path and the body carries just the two dates: id 12 gives
    // inquiryDuration/12/agent/duration. commitInquiryDuration differs in the path's third segment
    // alone.
    return put("inquiryDuration/" + id + "/agent/duration",
               textBody({{"startDate", startDate}, {"endDate", endDate}}));
}

Pending<Resp> AuthedHttpClient::commitInquiryDuration(const QString& id, const QString& startDate,
                                                      const QString& endDate) const {
    return put("inquiryDuration/" + id + "/inquiry/duration",
               textBody({{"startDate", startDate}, {"endDate", endDate}}));
}

Pending<Resp> AuthedHttpClient::commitQuestion(const QString& flowId,
                                               const QString& content) const {
    // The flow is named in the body here, not in the path as with the duration calls.
    return put("inquiry/consultationContent", textBody({{"content", content}, {"flowId", flowId}}));
}

Pending<Resp> AuthedHttpClient::consultationResult(const QString& flowId,
                                                   const QString& content) const {
    return put("inquiry/consultationResult", textBody({{"content", content}, {"flowId", flowId}}));
}

Pending<Resp> AuthedHttpClient::allDoctorForRecommend(const QString& flowId) const {
    // A read sent as POST, because flowId travels in the body; the answer must be a list or null.
    return post("inquiry/allDoctor", textBody({{"flowId", flowId}}), ResultKind::List);
}

Pending<Resp> AuthedHttpClient::commitTrackBack(const QString& id,
                                                const QString& expressNumber) const {
    return post("agent/trackedBack/" + id, textBody({{"expressNumber", expressNumber}}));
}

}  // namespace agent
