// News notices: every body sealed in the secure envelope, every answer a
// secured result.
#include "network/authed_http_client.h"

namespace agent {
namespace {

// Starting from Json::array() makes an empty list go out as [] instead of null. The order of the
// texts is kept.
Json textList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(toStdString(text));
    return list;
}

}  // namespace

// A read has no body to seal, so Secure::Result is enough here, while the changes below use
// BodyAndResult.
Pending<Resp> AuthedHttpClient::notices() const {
    return get("notice/", ResultKind::List, Secure::Result);
}

// The id travels in the sealed body, not in the path, and state stays a JSON boolean.
Pending<Resp> AuthedHttpClient::changeNoticeState(const QString& id, bool state) const {
    Json body = Json::object();
    body["id"] = toStdString(id);
    body["state"] = state;
    return post("notice/stateChange", body, ResultKind::Any, Secure::BodyAndResult);
}

// The key is "deleteId" here, not the "id" of the other notice calls, and the DELETE request
// carries a body.
Pending<Resp> AuthedHttpClient::deleteNotice(const QString& id) const {
    Json body = Json::object();
    body["deleteId"] = toStdString(id);
    return del("notice/", body, ResultKind::Any, Secure::BodyAndResult);
}

// No id is sent; PUT on "notice/" creates.
Pending<Resp> AuthedHttpClient::createNewNotice(const QString& title, const QString& content,
                                                const QStringList& images) const {
    Json body = Json::object();
    body["title"] = toStdString(title);
    body["content"] = toStdString(content);
    body["images"] = textList(images);
    return put("notice/", body, ResultKind::Any, Secure::BodyAndResult);
}

// Uses the same path as createNewNotice; POST and the extra id make it an edit. The image list is
// sent whole, so images left out of it are not in the request.
Pending<Resp> AuthedHttpClient::editNotice(const QString& id, const QString& title,
                                           const QString& content,
                                           const QStringList& images) const {
    Json body = Json::object();
    body["id"] = toStdString(id);
    body["title"] = toStdString(title);
    body["content"] = toStdString(content);
    body["images"] = textList(images);
    return post("notice/", body, ResultKind::Any, Secure::BodyAndResult);
}

}  // namespace agent
