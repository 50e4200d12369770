#include "network/authed_http_client.h"

#include "global_config.h"
#include "route_config.h"

namespace agent {

AuthedHttpClient::AuthedHttpClient() : HttpClient(GlobalConfig::managerBaseUrl()) {}

RequestOptions AuthedHttpClient::createOptions() const {
    const QString token = RouteConfig::token();
    if (token.isEmpty()) {
        RouteConfig::callLogout();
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
