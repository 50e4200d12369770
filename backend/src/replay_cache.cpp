/*
 * Refuses a key that comes back before its expiry by holding each one twice under a single mutex:
 * in a hash set for the lookup and in a heap that yields the soonest expiry.
 */
#include "replay_cache.h"

namespace agent_backend {

ReplayCache::ReplayCache(std::size_t capacity) : capacity_(capacity) {}

ReplayCache::Admission ReplayCache::admit(std::string_view key, std::int64_t expiresAtMs,
                                          std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    forgetExpired(nowMs);
    std::string text(key);
    if (keys_.contains(text)) return Admission::Repeated;
    if (keys_.size() >= capacity_) return Admission::Full;
    keys_.insert(text);
    expiries_.emplace(expiresAtMs, std::move(text));
    return Admission::Accepted;
}

std::size_t ReplayCache::size() const {
    std::lock_guard lock(mutex_);
    return keys_.size();
}

void ReplayCache::forgetExpired(std::int64_t nowMs) {
    // An entry with expiry 1000 still counts at 1000 and leaves at 1001.
    while (!expiries_.empty() && expiries_.top().first < nowMs) {
        keys_.erase(expiries_.top().second);
        expiries_.pop();
    }
}

}  // namespace agent_backend
