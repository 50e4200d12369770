// How many anonymous exchanges (health checks, requests refused before any
// sign-in was checked) each client address gets log rows for per minute.
// The rest are only counted: a flood of them costs a counter, not a row each,
// and the counts become one summary row per address and minute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/logcat/request_log.h"

namespace agent_backend {

class AnonymousLogRate {
  public:
    // Addresses tracked at once; any further ones share one count.
    static constexpr std::size_t kMaxAddresses = 4096;

    explicit AnonymousLogRate(std::size_t perMinute);

    // Whether the exchange gets a row of its own; else it is counted.
    bool admit(const std::string& address, std::int64_t nowMs);

    // Summary rows of the minutes that have ended (all of them when
    // `everything`), for addresses that had exchanges counted.
    std::vector<RequestLogEntry> takeSummaries(std::int64_t nowMs, bool everything);

  private:
    struct Window {
        std::int64_t startMs = 0;
        std::size_t stored = 0;
        std::uint64_t counted = 0;
    };
    static RequestLogEntry summary(const std::string& address, const Window& window,
                                   std::int64_t endMs);

    const std::size_t perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    std::vector<RequestLogEntry> ended_;
};

}  // namespace agent_backend
