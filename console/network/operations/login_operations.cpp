// Sign-in, activation and pairing. Bodies are plain JSON and answers plain
// envelopes: the key these operations agree on does not exist yet.
#include <QUrl>

#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {

Pending<Resp> NoAuthedHttpClient::login(const QString& account, const QString& password,
                                        const QString& accessKey) const {
    const Json body = {{"account", toStdString(account)},
                       {"password", toStdString(password)},
                       {"accessKey", toStdString(accessKey)}};
    return post("login/mgr", body);
}

Pending<Resp> NoAuthedHttpClient::activateAccount(const QString& rayId,
                                                  const QString& initialPassword,
                                                  const QString& newPassword,
                                                  const QString& accessKey) const {
    const Json body = {{"initialPassword", toStdString(initialPassword)},
                       {"newPassword", toStdString(newPassword)},
                       {"accessKey", toStdString(accessKey)}};
    // The id comes from the back end; encoded, it stays one path segment
    // whatever it holds ("/", "?", "." included).
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(rayId, {}, "."));
    return post(QStringLiteral("admin/activate/") + segment, body);
}

Pending<Resp> AuthedHttpClient::pair(const QString& origin, const QString& newSecret) const {
    const Json body = {{"origin", toStdString(origin)}, {"newSecret", toStdString(newSecret)}};
    return post("pair", body);
}

}  // namespace agent
