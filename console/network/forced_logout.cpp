#include "network/forced_logout.h"

#include "logging.h"
#include "network/authed_http_client.h"

namespace agent {

void forceLogout(SessionStore::Generation sentIn) {
    if (!SessionStore::mayEnd(sentIn)) return;
    try {
        // createOptions would sign out for the missing token, and the
        // completion a second time: two login pages.
        if (SessionStore::token().isEmpty()) {
            SessionStore::callLogout();
            return;
        }
    } catch (const std::exception& error) {
        qCCritical(lcSession) << "reading the stored token failed:" << error.what();
        SessionStore::callLogout();
        return;
    }
    SessionStore::beginEnding();
    const SessionStore::Generation ending = SessionStore::generation();
    // A sign-in that stored a new token meanwhile is not ended by this chain.
    const auto signOut = [ending] {
        if (SessionStore::generation() == ending) SessionStore::callLogout();
    };
    AuthedHttpClient client;
    client.logoutEndingChain().handle(
        nullptr, [signOut](const Resp&) { signOut(); }, [signOut](const QString&) { signOut(); });
}

}  // namespace agent
