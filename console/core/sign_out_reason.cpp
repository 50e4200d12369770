/*
 * Holds one pending sign-out reason: a later note replaces it, and taking it leaves None.
 */
#include "core/sign_out_reason.h"

#include <utility>

namespace agent {
namespace {

SignOutReason noted = SignOutReason::None;

}  // namespace

void noteSignOutReason(SignOutReason reason) {
    noted = reason;
}

SignOutReason takeSignOutReason() {
    return std::exchange(noted, SignOutReason::None);
}

}  // namespace agent
