#include "security/session_store.h"

#include <algorithm>

#include "crypto_core.h"
#include "security/random_text.h"
#include "security/secret_protector.h"
#include "storage/database.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

constexpr std::int64_t kActive = 0;
constexpr std::int64_t kReplaced = 1;

}  // namespace

SessionStore::SessionStore(Database& db, const SecretProtector& protector,
                           std::chrono::milliseconds idleTimeout)
    : db_(db),
      protector_(protector),
      idleMs_(idleTimeout.count()),
      touchEveryMs_(std::min<std::int64_t>(idleTimeout.count() / 4, 60'000)) {}

std::string SessionStore::hashToken(std::string_view token) {
    return agent_crypto::sha256Hex(token);
}

std::string SessionStore::create(std::int64_t accountId, std::string_view pendingKey,
                                 std::string_view challenge) {
    std::string token = randomHex(32);
    const std::string protectedKey = protector_.protect(pendingKey);
    auto lock = db_.lock();
    db_.transaction([&] {
        // Only the latest replaced session keeps answering 441; older ones
        // are simply gone (401), which bounds the table.
        db_.prepare("DELETE FROM sessions WHERE account_id = ? AND state = ?")
            .bind(1, accountId)
            .bind(2, kReplaced)
            .run();
        // Sessions left idle end here too, with what they remembered, even
        // when their tokens never come back.
        db_.prepare("DELETE FROM sessions WHERE last_used_at < ?").bind(1, nowMs() - idleMs_).run();
        // A replaced session can send nothing more: its sealed bodies go.
        db_.prepare(
               "DELETE FROM sealed_requests WHERE session_id IN "
               "(SELECT id FROM sessions WHERE account_id = ?)")
            .bind(1, accountId)
            .run();
        db_.prepare(
               "UPDATE sessions SET state = ?, challenge_hash = NULL, pending_key = NULL, "
               "shared_key = NULL WHERE account_id = ?")
            .bind(1, kReplaced)
            .bind(2, accountId)
            .run();
        db_.prepare(
               "INSERT INTO sessions (account_id, token_hash, state, challenge_hash, pending_key, "
               "created_at, last_used_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .bind(1, accountId)
            .bind(2, hashToken(token))
            .bind(3, kActive)
            .bind(4, agent_crypto::sha256Hex(challenge))
            .bind(5, protectedKey)
            .bind(6, nowMs())
            .bind(7, nowMs())
            .run();
    });
    return token;
}

TokenLookup SessionStore::find(std::string_view token) {
    return find(token, nowMs());
}

TokenLookup SessionStore::find(std::string_view token, std::int64_t now) {
    if (token.empty()) return {};
    // Requests look their sessions up side by side: the hash, the read and
    // the key's unprotecting share nothing; only the rare write below (an
    // idle session ended, a use recorded) takes the database lock.
    const std::string tokenHash = hashToken(token);
    Session session;
    std::int64_t state = kActive;
    std::int64_t lastUsed = 0;
    std::optional<std::string> storedKey;
    {
        auto reader = db_.reader();
        auto query = reader.prepare(
            "SELECT s.id, s.account_id, a.name, s.state, s.shared_key, s.last_used_at "
            "FROM sessions s JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ?");
        if (!query.bind(1, tokenHash).step()) return {};
        session.id = query.integer(0);
        session.accountId = query.integer(1);
        session.accountName = query.text(2);
        state = query.integer(3);
        storedKey = query.optionalText(4);
        lastUsed = query.integer(5);
    }
    if (now - lastUsed > idleMs_) {
        auto lock = db_.lock();
        db_.prepare("DELETE FROM sessions WHERE id = ? AND last_used_at = ?")
            .bind(1, session.id)
            .bind(2, lastUsed)
            .run();
        return {};
    }
    if (state != kActive) return {TokenState::Replaced, std::nullopt};
    if (storedKey) session.sharedKey = protector_.unprotect(*storedKey);
    if (now - lastUsed >= touchEveryMs_) {
        auto lock = db_.lock();
        // Only forward: a request that read an older use must not undo a newer one.
        db_.prepare("UPDATE sessions SET last_used_at = ? WHERE id = ? AND last_used_at < ?")
            .bind(1, now)
            .bind(2, session.id)
            .bind(3, now)
            .run();
    }
    return {TokenState::Active, std::move(session)};
}

PairOutcome SessionStore::pair(std::int64_t sessionId, std::string_view origin,
                               std::string_view newSecret) {
    auto lock = db_.lock();
    std::optional<std::string> challengeHash;
    std::optional<std::string> pendingKey;
    {
        // The read ends before the write below: a statement still open on a
        // row keeps its read snapshot, and once the request log's connection
        // has committed after it, SQLite refuses to turn that snapshot into
        // a write ("database is locked") without waiting.
        auto query = db_.prepare(
            "SELECT challenge_hash, pending_key FROM sessions WHERE id = ? AND state = ?");
        if (!query.bind(1, sessionId).bind(2, kActive).step()) return {};
        challengeHash = query.optionalText(0);
        pendingKey = query.optionalText(1);
    }
    if (!challengeHash || !pendingKey) return {};  // already paired, or replaced meanwhile
    // Hashes of equal length, compared without an early exit.
    if (!agent_crypto::constantTimeEquals(agent_crypto::sha256Hex(origin), *challengeHash)) {
        return {};
    }
    const auto key = protector_.unprotect(*pendingKey);
    if (!key) return {};
    std::string plain = agent_crypto::aesGcmDecrypt(newSecret, *key);
    if (plain.empty()) return {};
    db_.prepare(
           "UPDATE sessions SET shared_key = pending_key, pending_key = NULL, "
           "challenge_hash = NULL WHERE id = ?")
        .bind(1, sessionId)
        .run();
    return {true, std::move(plain)};
}

void SessionStore::remove(std::int64_t sessionId) {
    auto lock = db_.lock();
    db_.prepare("DELETE FROM sessions WHERE id = ?").bind(1, sessionId).run();
}

}  // namespace agent_backend
