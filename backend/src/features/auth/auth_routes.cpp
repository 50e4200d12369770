// Sign-in, activation, pairing and logout.
#include <httplib.h>

#include <chrono>
#include <optional>

#include "crypto_core.h"
#include "features/auth/account_limits.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"
#include "rules/password_rules.h"
#include "security/random_text.h"

namespace agent_backend {
namespace {

// A zero wait leaves the reply without the header, so failedSignIn() can pass on whatever
// recordFailure() returns, including no wait at all.
Reply withRetryAfter(Reply reply, std::chrono::seconds wait) {
    if (wait.count() > 0) reply.headers.emplace_back("Retry-After", std::to_string(wait.count()));
    return reply;
}

// While the account or the client address is throttled nothing is checked,
// so guessing costs the guesser the full wait.
std::optional<Reply> throttled(BackendServices& services, const std::string& account,
                               const httplib::Request& request) {
    // Looks at both the account name and the client address. With 30 seconds left the answer is a
    // 429 with "Retry-After: 30"; with none left the caller gets nothing and carries on.
    const auto wait = services.throttle.remainingWait(account, request.remote_addr);
    if (wait.count() == 0) return std::nullopt;
    return withRetryAfter(Reply::failure(429, messages::kTooManyAttempts), wait);
}

// The answer to a failed password check: 400, not 401, so the console does
// not take it for an expired session. Retry-After tells the wait it caused.
Reply failedSignIn(BackendServices& services, const std::string& account,
                   const httplib::Request& request, std::string_view message) {
    return withRetryAfter(Reply::failure(400, message),
                          services.throttle.recordFailure(account, request.remote_addr));
}

// Every password hashing slot is taken (a burst of sign-ins): a quick refusal
// instead of a queue that would hold the server's workers.
template <class SignInStep>
Reply unlessHashingBusy(SignInStep step) {
    // Wraps the whole step, because Busy may come from any hash inside it: the check of the old
    // password or the hashing of the new one. Other exceptions pass through.
    try {
        return step();
    } catch (const PasswordHasher::Busy&) {
        return withRetryAfter(Reply::failure(429, messages::kSignInBusy), std::chrono::seconds(1));
    }
}

// Agrees a key with the console's public key, starts the session and answers
// with the token, the server's public key and the encrypted challenge.
Reply signIn(BackendServices& services, const Account& account, const std::string& accessKey) {
    // A fresh pair for each sign-in, so no two sessions share the server's private key.
    const auto pair = agent_crypto::generateX25519();
    if (!pair) throw std::runtime_error("X25519 key generation failed");
    // Fails on a key the console sent, hence a 400, while failures of the server's own
    // cryptography are thrown as runtime errors.
    const auto sharedKey = agent_crypto::deriveSharedKeyBase64(*pair, accessKey);
    if (!sharedKey) throw ApiError(400, messages::kBadAccessKey);
    const std::string challenge = randomHex(16);
    // The answer carries the challenge encrypted and the session gets it in plain. A console
    // holding the private half of accessKey can derive the same shared key from the returned
    // public key and decrypt it.
    const std::string diff = agent_crypto::aesGcmEncrypt(challenge, *sharedKey);
    if (diff.empty()) throw std::runtime_error("cannot encrypt the challenge");
    // Created after the key agreement and the encryption, so a failure in either leaves no session
    // behind.
    const std::string token = services.sessions.create(account.id, *sharedKey, challenge);
    Json result = Json::object();
    result["token"] = token;
    result["changePasswordNeeded"] = false;
    result["permission"] = account.permission;
    result["diff"] = diff;
    result["accessKey"] = agent_crypto::publicKeyBase64(*pair);
    return Reply::ok(std::move(result));
}

// Accepts valid Base64 that decodes to exactly kKeySize bytes, and changes nothing, so it can run
// before any write.
void checkAccessKey(const std::string& accessKey) {
    const auto decoded = agent_crypto::base64Decode(accessKey);
    if (!decoded || decoded->size() != agent_crypto::kKeySize) {
        throw ApiError(400, messages::kBadAccessKey);
    }
}

// Checks the body first, then the throttle, then the password, so a malformed request neither
// costs a hash nor counts as a failed attempt. The outcome is a session for an activated account
// and a rayId for any other.
Reply login(BackendServices& services, const httplib::Request& request) {
    const Json body = parseJsonObject(request.body);
    const std::string account = requireText(body, "account");
    const std::string password = requireText(body, "password");
    const std::string accessKey = requireText(body, "accessKey");
    refuseLongerThan(account, kAccountNameChars, kLongAccountName);
    refuseLongerThan(password, kPasswordChars, kLongPassword);
    if (auto refusal = throttled(services, account, request)) return std::move(*refusal);
    const auto verified = services.accounts.verify(account, password);
    // Covers an unknown account as well as a wrong password, with one message for both. The name
    // is recorded as it was typed, since there may be no account behind it.
    if (!verified) return failedSignIn(services, account, request, messages::kWrongCredentials);
    // The password was right, so this counts as a success even when the account still has to be
    // activated.
    services.throttle.recordSuccess(account);
    // No session or token yet: the console gets a 201 with the rayId and must come back through
    // activate() with the same initial password.
    if (!verified->activated) {
        Json result = Json::object();
        result["rayId"] = services.activations.issue(verified->id);
        result["changePasswordNeeded"] = true;
        return Reply::okWithCode(201, std::move(result));
    }
    return signIn(services, *verified, accessKey);
}

// Needs both the rayId from login() and the initial password. Everything that can be judged from
// the body alone is refused first, before the database is read or a password hashed.
Reply activate(BackendServices& services, const httplib::Request& request) {
    // The first group of the route's pattern, which is the id at the end of the path.
    const std::string rayId = request.matches[1];
    const Json body = parseJsonObject(request.body);
    const std::string initialPassword = requireText(body, "initialPassword");
    const std::string newPassword = requireText(body, "newPassword");
    const std::string accessKey = requireText(body, "accessKey");
    if (newPassword.empty()) throw ApiError(400, messages::kEmptyNewPassword);
    refuseLongerThan(initialPassword, kPasswordChars, kLongPassword);
    refuseLongerThan(newPassword, kPasswordChars, kLongNewPassword);
    if (const auto problem = agent_rules::newPasswordProblem(newPassword);
        problem != agent_rules::NewPasswordProblem::None)
        throw ApiError(400, agent_rules::newPasswordProblemText(problem));
    // Checked before the password changes, so a bad key cannot leave an
    // activated account without a session.
    checkAccessKey(accessKey);
    // Must come before the throttle, which works by account name: the request carries only the
    // rayId, and the name is found through it.
    const auto accountId = services.activations.accountFor(rayId);
    if (!accountId) throw ApiError(400, messages::kActivationExpired);
    const auto account = services.accounts.findById(*accountId);
    // The account may have gone since the rayId was issued; the console sees the same answer as
    // for an expired one.
    if (!account) throw ApiError(400, messages::kActivationExpired);
    if (auto refusal = throttled(services, account->name, request)) return std::move(*refusal);
    if (!services.accounts.verify(account->name, initialPassword)) {
        return failedSignIn(services, account->name, request, messages::kWrongInitialPassword);
    }
    services.throttle.recordSuccess(account->name);
    // Asked after the password check, so the state of the account is told only to someone who
    // knows its password.
    if (account->activated) throw ApiError(400, messages::kAlreadyActivated);
    services.accounts.activate(account->id, newPassword);
    // The record was read before the update, so the copy is brought up to date by hand instead of
    // being read again.
    Account activated = *account;
    activated.activated = true;
    return signIn(services, activated, accessKey);
}

// The session comes from the request, not from the body, so a console can pair only the session it
// is signed in with.
Reply pair(BackendServices& services, const ManagerRequest& request) {
    const Json body = request.jsonBody();
    const std::string origin = requireText(body, "origin");
    const std::string newSecret = requireText(body, "newSecret");
    const PairOutcome outcome = services.sessions.pair(request.session.id, origin, newSecret);
    Json result = Json::object();
    // The result of the validation travels inside an ok answer, so the console has to read this
    // field and not just the status.
    result["validate"] = outcome.validated;
    result["origin"] = outcome.origin;
    return Reply::ok(std::move(result));
}

}  // namespace

// Login and activation are public because the caller has no session yet; pairing and logout need
// one and use its id. The handlers hold services by reference, so it must outlive the router. Only
// the two routes that hash passwords are wrapped against a busy hasher.
void addAuthRoutes(Router& router, BackendServices& services) {
    using Method = Router::Method;
    router.publicRoute(Method::Post, "login/mgr", [&services](const httplib::Request& r) {
        return unlessHashingBusy([&] { return login(services, r); });
    });
    router.publicRoute(Method::Post, "admin/activate/([0-9A-Za-z_-]{1,128})",
                       [&services](const httplib::Request& r) {
                           return unlessHashingBusy([&] { return activate(services, r); });
                       });
    router.managerRoute(Method::Post, "pair",
                        [&services](const ManagerRequest& r) { return pair(services, r); });
    router.managerRoute(Method::Post, "logout", [&services](const ManagerRequest& r) {
        services.sessions.remove(r.session.id);
        return Reply::ok();
    });
}

}  // namespace agent_backend
