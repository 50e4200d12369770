#include "json/json_convert.h"

#include <cmath>
#include <string>

#include "json/debug_print.h"
#include "json/text_form.h"
#include "json/text_parsing.h"

namespace agent {
namespace detail {

std::optional<QString> readScalar(const Json& value, std::type_identity<QString>, const char*&) {
    // The temporary TextForm lives until the end of the full expression, so its view is still
    // usable while toQString copies from it.
    return toQString(TextForm(value).view());
}

std::optional<QString> readScalarText(std::string_view text, std::type_identity<QString>,
                                      const char*&) {
    return toQString(text);
}

namespace {

// -2^63 is exact as a double; 2^63 is the first value out of range.
std::optional<qint64> truncateToInteger(double number, const char*& error) {
    constexpr double kLimit = 9223372036854775808.0;
    // This must come before the range test: NaN compares false with both limits and would reach
    // the cast, which is undefined for it.
    if (!std::isfinite(number)) {
        error = "cannot truncate a non-finite number to an integer";
        return std::nullopt;
    }
    // Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2.
    const double truncated = std::trunc(number);
    if (truncated < -kLimit || truncated >= kLimit) {
        error = "number out of the 64-bit integer range";
        return std::nullopt;
    }
    return static_cast<qint64>(truncated);
}

}  // namespace

std::optional<qint64> readScalar(const Json& value, std::type_identity<qint64>,
                                 const char*& error) {
    // convert has already taken the integers that fit, so from there only fractions and large
    // unsigned numbers arrive: 9223372036854775808 equals kLimit and is reported as out of range.
    if (value.is_number()) {
        return truncateToInteger(value.get<double>(), error);
    }
    return readScalarText(TextForm(value).view(), std::type_identity<qint64>{}, error);
}

std::optional<qint64> readScalarText(std::string_view text, std::type_identity<qint64>,
                                     const char*& error) {
    // Tried first so that a whole number keeps all its digits instead of passing through a double.
    if (const std::optional<qint64> integer = parseIntegerText(text)) {
        return integer;
    }
    const std::optional<double> floating = parseFloatText(text);
    if (!floating) {
        // Not a number at all: simply no integer here.
        return std::nullopt;
    }
    return truncateToInteger(*floating, error);
}

std::optional<double> readScalar(const Json& value, std::type_identity<double>,
                                 const char*& error) {
    return readScalarText(TextForm(value).view(), std::type_identity<double>{}, error);
}

std::optional<double> readScalarText(std::string_view text, std::type_identity<double>,
                                     const char*& error) {
    const std::optional<double> number = parseFloatText(text);
    // Unlike the integer reading, a text that is no number counts as a fault here.
    if (!number) {
        error = "not a floating number";
    }
    return number;
}

std::optional<bool> readScalar(const Json& value, std::type_identity<bool>, const char*& error) {
    return readScalarText(TextForm(value).view(), std::type_identity<bool>{}, error);
}

// Never gives none and never sets error: besides "1", only the exact text "true" is true, so
// "TRUE", "yes" and an empty text all read as false.
std::optional<bool> readScalarText(std::string_view text, std::type_identity<bool>, const char*&) {
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    return text == "true";
}

std::optional<QDateTime> readScalar(const Json& value, std::type_identity<QDateTime>,
                                    const char*& error) {
    return readScalarText(TextForm(value).view(), std::type_identity<QDateTime>{}, error);
}

std::optional<QDateTime> readScalarText(std::string_view text, std::type_identity<QDateTime>,
                                        const char*& error) {
    std::optional<QDateTime> dateTime = parseIsoDateTime(text);
    if (!dateTime) {
        error = "not an ISO-8601 date-time";
    }
    return dateTime;
}

std::string unimplementedMessage(std::string_view typeName) {
    return std::string(typeName) + " unimplemented,you can try running the app again";
}

std::string notAnObjectMessage(std::string_view typeName, const Json& value) {
    // type_name gives only the kind, such as "array", so the value's content stays out of a
    // message that may end up in report.
    return std::string(typeName) + " needs a JSON object, got " + value.type_name();
}

}  // namespace detail

void JsonConvert::report(std::string_view typeName, JsonOrigin origin, std::string_view error) {
    // The value itself is never printed: it may be part of a decrypted payload.
    std::string line;
    line.reserve(64 + error.size());
    line.append("asT<").append(typeName).append("> ").append(error);
    // No portable stack trace is available; the field stands in for it.
    line.append(" (no stack trace)");
    // A list read at top level has an empty origin, so the place is left out. With entity A and
    // key b the line ends in " at A.b".
    if (!origin.key.empty()) {
        line.append(" at ").append(origin.entity).append(".").append(origin.key);
    }
    debugPrintThrottled(line);
}

}  // namespace agent
