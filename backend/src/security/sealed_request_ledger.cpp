/*
 * Admits a sealed body by storing its SHA-256 digest under the session and raising the session's
 * count, all in one transaction under the database lock. The lock keeps two simultaneous copies
 * from both passing.
 */
#include "security/sealed_request_ledger.h"

#include "crypto_core.h"
#include "storage/database.h"

namespace agent_backend {

SealedRequestLedger::SealedRequestLedger(Database& db, std::size_t perSession)
    : db_(db), perSession_(static_cast<std::int64_t>(perSession)) {}

SealedRequestLedger::Admission SealedRequestLedger::admit(std::int64_t sessionId,
                                                          std::string_view ciphertext) {
    const std::string digest = agent_crypto::sha256Hex(ciphertext);
    auto lock = db_.lock();
    return db_.transaction([&] {
        std::int64_t used = 0;
        {
            auto query = db_.prepare("SELECT sealed_requests FROM sessions WHERE id = ?");
            if (!query.bind(1, sessionId).step()) return Admission::SessionEnded;
            used = query.integer(0);
        }
        // A digest already stored for this session makes the insert change no row, so changes()
        // has to be read before another statement runs.
        db_.prepare("INSERT OR IGNORE INTO sealed_requests (session_id, digest) VALUES (?, ?)")
            .bind(1, sessionId)
            .bind(2, digest)
            .run();
        if (db_.changes() == 0) return Admission::Repeated;
        // Tested after the repeat check, so a repeat does not end the session. With perSession 3,
        // new bodies pass at counts 0, 1 and 2; the fourth ends it.
        if (used >= perSession_) {
            db_.prepare("DELETE FROM sessions WHERE id = ?").bind(1, sessionId).run();
            return Admission::SessionUsedUp;
        }
        db_.prepare("UPDATE sessions SET sealed_requests = sealed_requests + 1 WHERE id = ?")
            .bind(1, sessionId)
            .run();
        return Admission::Accepted;
    });
}

}  // namespace agent_backend
