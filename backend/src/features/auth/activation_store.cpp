/*
 * Issues and resolves the short-lived ids that let an account replace its initial password. The
 * caller gets the plain id once, while the table holds its SHA-256, so a lookup hashes the
 * presented id and compares hashes. Expired rows are ignored by lookups and deleted when the next
 * id is issued.
 */
#include "features/auth/activation_store.h"

#include "crypto_core.h"
#include "security/random_text.h"
#include "storage/database.h"
#include "support/time_text.h"

namespace agent_backend {

ActivationStore::ActivationStore(Database& db) : db_(db) {}

std::string ActivationStore::issue(std::int64_t accountId) {
    // Hex, so the id can stand in a URL path as it is.
    std::string rayId = randomHex(16);
    const std::int64_t now = nowMs();
    auto lock = db_.lock();
    // Cleans up for every account. A row expiring exactly now goes too, matching the strict
    // comparison in accountFor().
    db_.prepare("DELETE FROM activations WHERE expires_at <= ?").bind(1, now).run();
    db_.prepare("INSERT INTO activations (ray_hash, account_id, expires_at) VALUES (?, ?, ?)")
        .bind(1, agent_crypto::sha256Hex(rayId))
        .bind(2, accountId)
        .bind(3, now + kLifetimeMs)
        .run();
    return rayId;
}

std::optional<std::int64_t> ActivationStore::accountFor(std::string_view rayId) {
    const std::string rayHash = agent_crypto::sha256Hex(rayId);
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT account_id FROM activations WHERE ray_hash = ? AND expires_at > ?");
    if (!query.bind(1, rayHash).bind(2, nowMs()).step()) {
        return std::nullopt;
    }
    return query.integer(0);
}

}  // namespace agent_backend
