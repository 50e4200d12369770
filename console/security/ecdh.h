// The key agreement with the back end. One instance of the native library is
// current at a time: created when the login screen starts, released when the
// session is cleared.
#pragma once

#include <QString>
#include <cstdint>

namespace agent {

class ECDH {
  public:
    // A new instance (replacing, not releasing, any earlier one); returns its
    // public key for this login attempt.
    static QString createSecret();
    // The shared AES key agreed with `peerKey`: Base64 of its first 32 bytes.
    // Throws SecurityError when there is no instance or the result is unusable.
    static QString sharedKey(const QString& peerKey);
    // Releases the current instance once; a second call does nothing.
    static void releaseInstance();

    static std::uint64_t instanceHandle();
};

}  // namespace agent
