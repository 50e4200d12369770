#include "network/forced_logout.h"

#include "logging.h"
#include "network/authed_http_client.h"
#include "route_config.h"

namespace agent {

void forceLogout() {
    try {
        // createOptions would sign out for the missing token, and the
        // completion a second time: two login pages.
        if (RouteConfig::token().isEmpty()) {
            RouteConfig::callLogout();
            return;
        }
    } catch (const std::exception& error) {
        qCCritical(lcSession) << "reading the stored token failed:" << error.what();
        RouteConfig::callLogout();
        return;
    }
    AuthedHttpClient client;
    client.logoutEndingChain().handle(
        nullptr, [](const Resp&) { RouteConfig::callLogout(); },
        [](const QString&) { RouteConfig::callLogout(); });
}

}  // namespace agent
