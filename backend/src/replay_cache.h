// Which secured requests were already accepted. A sealed request stays
// acceptable for as long as its timestamp is within the allowed skew, so each
// accepted one is remembered until then and a repeat within that time is
// refused. Memory stays bounded: entries leave when their time is up, and when
// the cache is full new requests are refused rather than old ones forgotten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace agent_backend {

class ReplayCache {
  public:
    // About 200 bytes each: some 40 MB at most.
    static constexpr std::size_t kDefaultCapacity = 200'000;

    explicit ReplayCache(std::size_t capacity = kDefaultCapacity);

    enum class Admission { Accepted, Repeated, Full };

    // Remembers `key` until `expiresAtMs` unless it is already remembered.
    // Safe from any thread.
    Admission admit(std::string_view key, std::int64_t expiresAtMs, std::int64_t nowMs);

    std::size_t size() const;

  private:
    void forgetExpired(std::int64_t nowMs);

    using Expiry = std::pair<std::int64_t, std::string>;
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::unordered_set<std::string> keys_;
    // Soonest expiry on top.
    std::priority_queue<Expiry, std::vector<Expiry>, std::greater<>> expiries_;
};

}  // namespace agent_backend
