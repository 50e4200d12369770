/*
 * Converts between epoch milliseconds and local wall-clock text, using the C library's time zone
 * rules in both directions. Formatting writes milliseconds but parsing takes whole seconds, so
 * formatted text must lose its last four characters (".123") before it parses.
 */
#include "support/time_text.h"

#include <cstdio>
#include <ctime>

#include "support/clock.h"

namespace agent_backend {

std::int64_t nowMs() {
    return processClock().nowMs();
}

std::string formatLocalTime(std::int64_t epochMs) {
    std::int64_t seconds = epochMs / 1000;
    int millis = static_cast<int>(epochMs % 1000);
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder: -1 gives
    // 0 s and -1 ms, which becomes -1 s and 999 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  millis);
    return text;
}

std::optional<std::int64_t> parseLocalTime(std::string_view text) {
    // Exactly "dddd-dd-dd dd:dd:dd": checked by shape first, so that sscanf's
    // leniency (signs, blanks, short fields) cannot widen what is accepted.
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digitWanted = kShape[i] == '0';
        const bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (digitWanted ? !isDigit : text[i] != kShape[i]) return std::nullopt;
    }
    // Needs no checks of its own: the shape loop has already proved that these positions hold
    // digits.
    auto number = [&](std::size_t pos, std::size_t len) {
        int value = 0;
        for (std::size_t i = pos; i < pos + len; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm local{};
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(5, 2) - 1;
    local.tm_mday = number(8, 2);
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    local.tm_isdst = -1;
    // mktime rewrites its argument, so it gets a copy to compare with. It turns 12:59:60 into
    // 13:00:00 on the same date, which is why the time fields are also range-checked as given.
    std::tm check = local;
    const std::time_t time = std::mktime(&check);
    if (time == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime normalises 2024-02-31 into March: refuse dates it had to move.
    if (check.tm_year != local.tm_year || check.tm_mon != local.tm_mon ||
        check.tm_mday != local.tm_mday || local.tm_hour > 23 || local.tm_min > 59 ||
        local.tm_sec > 59) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(time) * 1000;
}

}  // namespace agent_backend
