// Password hashes: scrypt with a 16-byte random salt, stored with their
// parameters as "$scrypt$ln=17,r=8,p=1$<salt>$<hash>" (Base64), so a hash
// made with one cost still verifies after the setting changes.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace agent_backend {

class PasswordHasher {
  public:
    // Only a few hashes run at once (each holds 128 MB at the default cost);
    // a request that finds no free slot within a moment gets this instead of
    // queueing behind a flood, so the caller can answer "busy" at once.
    class Busy : public std::runtime_error {
      public:
        Busy() : std::runtime_error("every password hashing slot is taken") {}
    };

    explicit PasswordHasher(int log2N);

    // Throws Busy, or std::runtime_error if OpenSSL fails (for example out of
    // memory).
    std::string hash(std::string_view password) const;

    // Constant-time comparison; false for a malformed stored text. Throws Busy.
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
