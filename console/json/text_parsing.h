// Strict parsers behind the forgiving conversions of JsonConvert. Each takes
// a text form and gives none when the text is not of its kind.
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <optional>
#include <string_view>

namespace agent {

// Decimal with an optional sign, or hexadecimal after "0x"; blanks around the
// number are allowed. None when out of the 64-bit range.
std::optional<qint64> parseIntegerText(std::string_view text);

// A decimal floating number (also "NaN" and "Infinity"), blanks around it
// allowed. None for anything else, including out-of-range exponents.
std::optional<double> parseFloatText(std::string_view text);

// ISO-8601: date ("2024-05-01" or "20240501"), optionally a time after "T" or
// a blank ("08:30", "08:30:00", "08:30:00.123"), optionally "Z" or an offset
// ("+08:00", "+0800", "+08"). Without a zone the time is local; with one the
// result is in UTC.
std::optional<QDateTime> parseIsoDateTime(std::string_view text);

}  // namespace agent
