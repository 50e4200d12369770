// Wall-clock helpers. Log times are local time, as the console's request log
// page sends and shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

// The process clock's time (support/clock.h).
std::int64_t nowMs();

// "yyyy-MM-dd HH:mm:ss.zzz" in local time.
std::string formatLocalTime(std::int64_t epochMs);

// Parses "yyyy-MM-dd HH:mm:ss" as local time; nullopt unless it matches exactly
// and names a real moment.
std::optional<std::int64_t> parseLocalTime(std::string_view text);

}  // namespace agent_backend
