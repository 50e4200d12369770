/*
 * Turns text into integers, floating numbers and date-times, giving nullopt instead of throwing
 * when the text does not fit. The number parsers trim blanks, settle the sign themselves and leave
 * the digits to std::from_chars, then insist that the whole text was used. The date parser walks a
 * single position from left to right through readDigits() and skip(), which move it only on
 * success, so an optional part can be tried and passed over. It does not trim, so a leading blank
 * is refused.
 */
#include "json/text_parsing.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <cstdint>
#include <limits>

namespace agent {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` decimal digits at `pos`.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    // The length is checked before the loop, so text[pos + i] stays in range. On failure neither
    // pos nor out has changed.
    if (pos + count > text.size()) {
        return false;
    }
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool skip(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::optional<qint64> parseIntegerText(std::string_view text) {
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign is already gone, so "-0x10" gives -16. A bare "0x" is too short for this branch and
    // fails later as a decimal, where parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars would accept a sign of its own; the sign was taken above.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars stops quietly at the first character it cannot use, so without the end check
    // "12abc" would pass as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    if (negative) {
        // The negative range reaches one further than the positive one. A magnitude of kMax + 1,
        // as in "-9223372036854775808", does not fit a qint64 before negation, so the minimum is
        // returned directly.
        if (magnitude > kMax + 1) {
            return std::nullopt;
        }
        return magnitude == kMax + 1 ? std::numeric_limits<qint64>::min()
                                     : -static_cast<qint64>(magnitude);
    }
    if (magnitude > kMax) {
        return std::nullopt;
    }
    return static_cast<qint64>(magnitude);
}

std::optional<double> parseFloatText(std::string_view text) {
    text = trimBlanks(text);
    // from_chars takes a leading minus but not a plus, so the plus is removed here. The second
    // check keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    // The general format has no hexadecimal: "0x10" stops after the 0 and is refused by the end
    // check. An exponent such as "1e999" reports a range error.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QDateTime> parseIsoDateTime(std::string_view text) {
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(text, pos, 4, year)) {
        return std::nullopt;
    }
    // The first dash decides the style for the second: "2024-0501" and "202405-01" are both
    // refused.
    const bool dashed = skip(text, pos, '-');
    if (!readDigits(text, pos, 2, month) || (dashed && !skip(text, pos, '-')) ||
        !readDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // Refuses days the calendar does not have, such as 2023-02-29.
    if (!date.isValid()) {
        return std::nullopt;
    }
    if (pos == text.size()) {
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    if (!skip(text, pos, 'T') && !skip(text, pos, ' ')) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    if (!readDigits(text, pos, 2, hour)) {
        return std::nullopt;
    }
    if (skip(text, pos, ':')) {
        if (!readDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        // A second colon promises seconds, so "08:30:" is refused while "08:30" keeps second at 0.
        if (skip(text, pos, ':') && !readDigits(text, pos, 2, second)) {
            return std::nullopt;
        }
    } else if (pos < text.size() && isDigit(text[pos])) {
        if (!readDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        // The compact form reads on while digits follow: "0830" stops at minutes, "083015" goes on
        // to seconds.
        if (pos < text.size() && isDigit(text[pos]) && !readDigits(text, pos, 2, second)) {
            return std::nullopt;
        }
    }
    if (skip(text, pos, '.') || skip(text, pos, ',')) {
        // Digits beyond milliseconds are dropped: QDateTime keeps no finer time.
        int digits = 0;
        while (pos < text.size() && isDigit(text[pos])) {
            // Capping at three digits also keeps millisecond from overflowing on a long fraction.
            if (digits < 3) {
                millisecond = millisecond * 10 + (text[pos] - '0');
            }
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Scales short fractions up to milliseconds: ".5" is read as 5 and becomes 500, while
        // ".1239" is already 123.
        for (int i = digits; i < 3; ++i) {
            millisecond *= 10;
        }
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) {
        return std::nullopt;
    }
    if (pos == text.size()) {
        return QDateTime(date, time, Qt::LocalTime);
    }
    skip(text, pos, ' ');
    if (skip(text, pos, 'Z') || skip(text, pos, 'z')) {
        return pos == text.size() ? std::optional(QDateTime(date, time, Qt::UTC)) : std::nullopt;
    }
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) {
        return std::nullopt;
    }
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!readDigits(text, pos, 2, offsetHours)) {
        return std::nullopt;
    }
    const bool colon = skip(text, pos, ':');
    // Offset minutes may be left out, as in "+08", but once a colon or more text follows, two
    // digits are required.
    if ((colon || pos < text.size()) && !readDigits(text, pos, 2, offsetMinutes)) {
        return std::nullopt;
    }
    if (pos != text.size() || offsetHours > 23 || offsetMinutes > 59) {
        return std::nullopt;
    }
    const int offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    // The clock fields are taken as UTC first and then moved back by the offset: 08:30 at "+08:00"
    // is 28800 seconds ahead, giving 00:30 UTC. The sign covers hours and minutes together, so
    // "-05:30" adds 19800 seconds.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

}  // namespace agent
