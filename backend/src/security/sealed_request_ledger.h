// Which sealed request bodies each session has had accepted, so that none is
// accepted twice. A body is known by its ciphertext: the nonce makes every
// sealing unique and the tag needs the session's key, so without the key no
// one can make an acceptable new body from an old one, whatever they change
// around it (the timestamp, the keyless hashes). Entries are rows of their
// session: they survive restarts and go when the session ends. A session that
// has used up its number of sealed bodies is ended; no other is affected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace agent_backend {

class Database;

class SealedRequestLedger {
  public:
    SealedRequestLedger(Database& db, std::size_t perSession);

    enum class Admission { Accepted, Repeated, SessionUsedUp, SessionEnded };

    // Records `ciphertext` for the session unless it is recorded already.
    // SessionUsedUp: the session had reached its number and has been ended;
    // SessionEnded: it ended meanwhile (a logout, a newer sign-in).
    Admission admit(std::int64_t sessionId, std::string_view ciphertext);

  private:
    Database& db_;
    const std::int64_t perSession_;
};

}  // namespace agent_backend
