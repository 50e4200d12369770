/*
 * Connects to the manager API and builds its session headers from the token stored at that moment,
 * so a client outlives a change of token.
 */
#include "network/authed_http_client.h"

#include "core/session_store.h"
#include "global_config.h"

namespace agent {

AuthedHttpClient::AuthedHttpClient() : HttpClient(GlobalConfig::managerBaseUrl()) {}

RequestOptions AuthedHttpClient::createOptions() const {
    // Read once, so the check and the header use the same token.
    const QString token = SessionStore::token();
    if (token.isEmpty()) {
        SessionStore::callLogout();
        return {};
    }
    RequestOptions options;
    options.headers.emplaceBack(QByteArrayLiteral("Authorization"), "MgrAgent " + token.toUtf8());
    options.headers.emplaceBack(QByteArrayLiteral("Access-Control-Allow-Origin"),
                                QByteArrayLiteral("*"));
    return options;
}

AuthedHttpClient createAuthedClient() {
    return AuthedHttpClient();
}

}  // namespace agent
