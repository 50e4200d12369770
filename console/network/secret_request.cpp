#include "network/secret_request.h"

#include <QDateTime>

#include "logging.h"
#include "network/forced_logout.h"
#include "network/pending.h"
#include "network/secret_hash.h"
#include "route_config.h"

namespace agent {

SecretRequest SecretRequest::secretAndSigned(const QString& plaintext) {
    SecretRequest request;
    if (!RouteConfig::currentShareKey()) RouteConfig::reload();
    if (!RouteConfig::currentShareKey()) {
        qCCritical(lcSecurity) << "a secured request started without a shared key";
        forceLogout();
        return request;
    }
    request.data = plaintext;
    return request;
}

Json SecretRequest::sign() {
    if (!data.hasValue())
        throw OperationError(QStringLiteral("no shared key: the secured request was not sent"));
    const QString plaintext = *data;
    timestamp = QDateTime::currentMSecsSinceEpoch();
    signature = QString::fromLatin1(secretHash(plaintext.toUtf8(), *timestamp));
    const std::shared_ptr<const AesGcmCrypt> crypt = RouteConfig::currentCrypt();
    data = crypt ? crypt->encryptString(plaintext) : QString();
    signWrap = QString::fromLatin1(secretHash(data->toUtf8(), *timestamp));
    return toJson();
}

Json SecretRequest::toJson() const {
    Json json = Json::object();
    json["timestamp"] = *timestamp;
    json["signature"] = toStdString(*signature);
    json["data"] = toStdString(*data);
    json["signWrap"] = toStdString(*signWrap);
    return json;
}

}  // namespace agent
