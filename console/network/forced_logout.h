// The forced logout of the network layer: a logout request on a new manager
// client, then RouteConfig::callLogout once it completes, whatever its
// outcome. The chain signs out exactly once: a 401 or 441 answer to that
// logout adds no sign-out and no further logout request, and without a token
// there is no session to end on the back end, so it signs out at once.
#pragma once

namespace agent {

void forceLogout();

}  // namespace agent
