// Password hashes: scrypt with a 16-byte random salt, stored with their
// parameters as "$scrypt$ln=17,r=8,p=1$<salt>$<hash>" (Base64), so a hash
// made with one cost still verifies after the setting changes.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace agent_backend {

class PasswordHasher {
  public:
    explicit PasswordHasher(int log2N);

    // Throws std::runtime_error if OpenSSL fails (for example out of memory).
    std::string hash(std::string_view password) const;

    // Constant-time comparison; false for a malformed stored text.
    bool verify(std::string_view password, std::string_view stored) const;

    // Does the work of one verification against a hash that matches nothing,
    // so that an unknown account answers in the same time as a wrong password.
    void verifyNothing(std::string_view password) const;

  private:
    int log2N_;
    // Made on first use: account commands that never verify skip its cost.
    mutable std::once_flag dummyOnce_;
    mutable std::string dummyHash_;
};

}  // namespace agent_backend
