// The forced logout of the network layer: a logout request on a new manager
// client, then the session store's callLogout once it completes, whatever
// its outcome. The chain signs out exactly once: a 401 or 441 answer to that
// logout adds no sign-out and no further logout request, and without a token
// there is no session to end on the back end, so it signs out at once.
//
// `sentIn` is the session of the request that found the session refused or
// keyless; a request of an earlier session, or of one already ending, starts
// nothing.
#pragma once

#include "core/session_store.h"

namespace agent {

void forceLogout(SessionStore::Generation sentIn);

}  // namespace agent
