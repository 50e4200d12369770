// The flags the home page reads when it opens.
#include "network/authed_http_client.h"

namespace agent {

Pending<Resp> AuthedHttpClient::supportAgentRemote() const {
    return get("agent/support_remote_service", ResultKind::Boolean);
}

Pending<Resp> AuthedHttpClient::supportInquiryRemote() const {
    return get("inquiry/support_remote_service", ResultKind::Boolean);
}

}  // namespace agent
