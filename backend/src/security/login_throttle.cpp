/*
 * Applies one counting scheme twice, to account names and to client addresses, and answers with
 * the longer wait. Counter has no lock of its own; LoginThrottle's mutex covers both counters in
 * each call. remainingWait only reads, so callers ask it before checking a password and report the
 * outcome through recordFailure or recordSuccess.
 */
#include "security/login_throttle.h"

#include <algorithm>

namespace agent_backend {
namespace {

// Bounds the memory a flood of invented account names can take.
constexpr std::size_t kMaxEntries = 10000;
// Longer than kMaxWait, so a count is not reset while its block still runs.
constexpr auto kForgetAfter = std::chrono::hours(1);

std::chrono::seconds roundUp(LoginThrottle::Clock::duration d) {
    using namespace std::chrono;
    // 1.2 s becomes 2 s and exactly 1 s stays 1 s. Truncating would turn the last 0.4 s of a block
    // into zero, which means no wait.
    return duration_cast<seconds>(d + seconds(1) - nanoseconds(1));
}

}  // namespace

std::chrono::seconds LoginThrottle::remainingWait(std::string_view account,
                                                  std::string_view address, Clock::time_point now) {
    std::scoped_lock lock(mutex_);
    return std::max(accounts_.remainingWait(std::string(account), now),
                    addresses_.remainingWait(std::string(address), now));
}

std::chrono::seconds LoginThrottle::recordFailure(std::string_view account,
                                                  std::string_view address, Clock::time_point now) {
    std::scoped_lock lock(mutex_);
    // Both arguments are evaluated before std::max compares them, so the failure is counted in
    // both.
    return std::max(accounts_.recordFailure(std::string(account), now),
                    addresses_.recordFailure(std::string(address), now));
}

void LoginThrottle::recordSuccess(std::string_view account) {
    std::scoped_lock lock(mutex_);
    accounts_.forget(std::string(account));
}

std::chrono::seconds LoginThrottle::Counter::remainingWait(const std::string& key,
                                                           Clock::time_point now) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.blockedUntil <= now) return std::chrono::seconds(0);
    return roundUp(it->second.blockedUntil - now);
}

std::chrono::seconds LoginThrottle::Counter::recordFailure(const std::string& key,
                                                           Clock::time_point now) {
    // Pruning comes before the lookup, since it could otherwise erase the entry that the reference
    // points to.
    if (entries_.size() >= kMaxEntries) prune(now);
    Entry& entry = entries_[key];
    if (entry.failures > 0 && now - entry.lastFailure > kForgetAfter) entry.failures = 0;
    ++entry.failures;
    entry.lastFailure = now;
    std::chrono::seconds wait(0);
    if (entry.failures > freeFailures_) {
        // With 3 free failures the 4th waits 1 s, the 7th 8 s and the 14th 1,024 s, cut to 900 s.
        // Capping at 20 keeps the shift within range however high the count goes.
        const int doublings = std::min(entry.failures - freeFailures_ - 1, 20);
        wait = std::min(std::chrono::seconds(std::int64_t{1} << doublings), kMaxWait);
    }
    entry.blockedUntil = now + wait;
    return wait;
}

void LoginThrottle::Counter::prune(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& item) {
        return item.second.blockedUntil <= now && now - item.second.lastFailure > kForgetAfter;
    });
    // Still full of fresh entries: an attack in progress. Forgetting the
    // unblocked ones keeps the blocked keys blocked.
    if (entries_.size() >= kMaxEntries) {
        std::erase_if(entries_, [&](const auto& item) { return item.second.blockedUntil <= now; });
    }
}

}  // namespace agent_backend
