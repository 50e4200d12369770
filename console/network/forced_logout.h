// The forced logout of the network layer: a logout request on a new manager
// client, then RouteConfig::callLogout once it completes, whatever its
// outcome. The request ends its chain: a 441 answer to it signs out without
// sending another logout.
#pragma once

namespace agent {

void forceLogout();

}  // namespace agent
