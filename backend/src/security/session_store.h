// Sign-in sessions. A token is 256 random bits, handed out once and stored
// only as its SHA-256. A new sign-in of an account replaces its older
// sessions: their tokens then answer "replaced" (441) instead of "unknown"
// (401). The shared key agreed at sign-in becomes the session's key only once
// the console has proved it holds it (pairing). A session unused for the idle
// time ends: its token then answers "unknown".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

class Database;
class SecretProtector;

struct Session {
    std::int64_t id = 0;
    std::int64_t accountId = 0;
    std::string accountName;
    // Base64 AES key; none until pairing succeeded.
    std::optional<std::string> sharedKey;
};

enum class TokenState { Active, Replaced, Unknown };

struct TokenLookup {
    TokenState state = TokenState::Unknown;
    std::optional<Session> session;  // set for Active
};

struct PairOutcome {
    bool validated = false;
    std::string origin;  // the console's decrypted random text when validated
};

class SessionStore {
  public:
    SessionStore(Database& db, const SecretProtector& protector,
                 std::chrono::milliseconds idleTimeout);

    // Starts a session with the key agreed at sign-in and the challenge sent
    // to the console, replacing the account's other sessions. Returns the token.
    std::string create(std::int64_t accountId, std::string_view pendingKey,
                       std::string_view challenge);

    // The token's session, which counts as used now. An idle one is ended
    // and answers Unknown.
    TokenLookup find(std::string_view token, std::int64_t nowMs);
    TokenLookup find(std::string_view token);

    // Checks the console's proof (the challenge it decrypted) in constant
    // time; on success decrypts newSecret and makes the key the session's.
    PairOutcome pair(std::int64_t sessionId, std::string_view origin, std::string_view newSecret);

    void remove(std::int64_t sessionId);

    static std::string hashToken(std::string_view token);

  private:
    Database& db_;
    const SecretProtector& protector_;
    const std::int64_t idleMs_;
    // Use is written back at most this often: not every request costs a
    // database write.
    const std::int64_t touchEveryMs_;
};

}  // namespace agent_backend
