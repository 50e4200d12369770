// The session's operations on the manager API.
#include "network/authed_http_client.h"

namespace agent {

Pending<Resp> AuthedHttpClient::logout() const {
    return post("logout");
}

Pending<Resp> AuthedHttpClient::logoutEndingChain() const {
    return send("POST", "logout", std::nullopt, ResultKind::Any, Secure::None,
                DecodeContext{.endsLogoutChain = true});
}

}  // namespace agent
