// Why the last forced sign-out happened, for the sign-in page to say. The
// network layer notes it just before it signs out; the sign-in page that
// sign-out shows takes it (and so forgets it). A new token forgets it too.
#pragma once

namespace agent {

enum class SignOutReason {
    None,
    Expired,            // the back end no longer knows the session (401)
    SignedInElsewhere,  // a newer sign-in replaced it (441)
    KeyLost,            // the session's shared key is gone
};

void noteSignOutReason(SignOutReason reason);
SignOutReason takeSignOutReason();

}  // namespace agent
