#include "network/forced_logout.h"

#include "network/authed_http_client.h"
#include "route_config.h"

namespace agent {

void forceLogout() {
    AuthedHttpClient client;
    client.logoutEndingChain().handle(
        nullptr, [](const Resp&) { RouteConfig::callLogout(); },
        [](const QString&) { RouteConfig::callLogout(); });
}

}  // namespace agent
