// Slows down password guessing against one account: after a few failed
// sign-ins the account refuses further attempts for a time that doubles with
// every failure (also for names that do not exist, so the answers do not tell
// which accounts exist). Kept in memory: a restart forgives.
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
    static constexpr std::chrono::seconds kMaxWait{15 * 60};

    // How long the account must still wait before trying again (zero: it may).
    std::chrono::seconds remainingWait(std::string_view account,
                                       Clock::time_point now = Clock::now());

    // Counts a failure; returns the wait it imposes.
    std::chrono::seconds recordFailure(std::string_view account,
                                       Clock::time_point now = Clock::now());

    void recordSuccess(std::string_view account);

  private:
    struct Entry {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point blockedUntil;
    };
    void prune(Clock::time_point now);

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace agent_backend
