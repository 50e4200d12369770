/*
 * Keeps one window per address in a map guarded by a mutex. admit lets the first perMinute_
 * exchanges of a window through and counts the rest. A count becomes a summary either when its
 * address returns after the minute, by way of ended_, or when takeSummaries sweeps the map. No
 * timer runs here, so idle windows stay until takeSummaries is called.
 */
#include "security/anonymous_log_rate.h"

#include "http/messages.h"

namespace agent_backend {
namespace {

constexpr std::int64_t kMinuteMs = 60'000;
// Where the addresses beyond kMaxAddresses are counted together.
constexpr std::string_view kOtherAddresses = "*";

}  // namespace

AnonymousLogRate::AnonymousLogRate(std::size_t perMinute) : perMinute_(perMinute) {}

bool AnonymousLogRate::admit(const std::string& address, std::int64_t nowMs) {
    std::scoped_lock lock(mutex_);
    auto it = windows_.find(address);
    if (it == windows_.end()) {
        const std::string key =
            windows_.size() < kMaxAddresses ? address : std::string(kOtherAddresses);
        // try_emplace reuses the shared entry when it already exists, so the map holds at most
        // 4,097 windows.
        it = windows_.try_emplace(key, Window{nowMs, 0, 0}).first;
    }
    Window& window = it->second;
    // A window runs from its first exchange, not from a clock minute. With a limit of 2, five
    // exchanges store 2 and count 3; the next one after 60,000 ms files a summary of 3 and is
    // stored in a new window.
    if (nowMs - window.startMs >= kMinuteMs) {
        if (window.counted > 0) ended_.push_back(summary(it->first, window, nowMs));
        window = Window{nowMs, 0, 0};
    }
    if (window.stored < perMinute_) {
        ++window.stored;
        return true;
    }
    ++window.counted;
    return false;
}

std::vector<RequestLogEntry> AnonymousLogRate::takeSummaries(std::int64_t nowMs, bool everything) {
    std::scoped_lock lock(mutex_);
    std::vector<RequestLogEntry> summaries;
    summaries.swap(ended_);
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (!everything && nowMs - it->second.startMs < kMinuteMs) {
            ++it;
            continue;
        }
        if (it->second.counted > 0) summaries.push_back(summary(it->first, it->second, nowMs));
        // Erasing also makes room for new addresses to be tracked separately.
        it = windows_.erase(it);
    }
    return summaries;
}

RequestLogEntry AnonymousLogRate::summary(const std::string& address, const Window& window,
                                          std::int64_t endMs) {
    RequestLogEntry entry;
    entry.requestIp = address;
    entry.requestTimeMs = window.startMs;
    entry.respondTimeMs = endMs;
    entry.requestContent = std::string(messages::kAnonymousCountedBefore) +
                           std::to_string(window.counted) +
                           std::string(messages::kAnonymousCountedAfter);
    return entry;
}

}  // namespace agent_backend
