// Whether the back end offers remote service for agency orders and for
// inquiry orders. Process-wide: the home page sets them when it opens, the
// order screens read them. Unset reads as false; a flag keeps its last value,
// also across sign-outs.
#pragma once

#include "network/resp.h"

namespace agent {

bool agentRemoteSupported();
bool inquiryRemoteSupported();

// Takes the answer of supportAgentRemote / supportInquiryRemote: only a
// successful answer whose result is a boolean changes the flag.
void takeAgentRemoteAnswer(const Resp& resp);
void takeInquiryRemoteAnswer(const Resp& resp);

}  // namespace agent
