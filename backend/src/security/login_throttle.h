// Slows down password guessing: after a few failed sign-ins an account name
// refuses further attempts for a time that doubles with every failure (also
// for names that do not exist, so the answers do not tell which accounts
// exist), and so does a client address after more failures, whatever names
// it tries. Kept in memory: a restart forgives.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace agent_backend {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    // Failures that cost nothing; the next ones wait 1 s, 2 s, 4 s, ...
    static constexpr int kFreeFailures = 3;
    // An office behind one address shares this; an attacker trying random
    // names from one address meets it.
    static constexpr int kFreeFailuresPerAddress = 20;
    static constexpr std::chrono::seconds kMaxWait{15 * 60};

    // How long the account or the client address must still wait before
    // trying again (zero: it may).
    std::chrono::seconds remainingWait(std::string_view account, std::string_view address,
                                       Clock::time_point now = Clock::now());

    // Counts a failure for both; returns the longer wait it imposes.
    std::chrono::seconds recordFailure(std::string_view account, std::string_view address,
                                       Clock::time_point now = Clock::now());

    // Forgives the account's failures (not the address's: one good password
    // must not reset the count of an address guessing others).
    void recordSuccess(std::string_view account);

  private:
    // Failures per key (a name or an address).
    class Counter {
      public:
        explicit Counter(int freeFailures) : freeFailures_(freeFailures) {}
        std::chrono::seconds remainingWait(const std::string& key, Clock::time_point now) const;
        std::chrono::seconds recordFailure(const std::string& key, Clock::time_point now);
        void forget(const std::string& key) { entries_.erase(key); }

      private:
        struct Entry {
            int failures = 0;
            Clock::time_point lastFailure;
            Clock::time_point blockedUntil;
        };
        void prune(Clock::time_point now);

        int freeFailures_;
        std::unordered_map<std::string, Entry> entries_;
    };

    std::mutex mutex_;
    Counter accounts_{kFreeFailures};
    Counter addresses_{kFreeFailuresPerAddress};
};

}  // namespace agent_backend
