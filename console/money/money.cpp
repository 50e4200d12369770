#include "money/money.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace agent::money {
namespace {

// A decimal literal taken apart: the value is ±digits × 10^exponent, with
// the digits as written (fraction digits included, leading zeros dropped).
struct Decimal {
    bool negative = false;
    std::string digits;
    // Saturates far beyond any useful amount, so huge exponents stay exact
    // in their meaning ("too large" or "rounds to nothing").
    qint64 exponent = 0;
};

constexpr qint64 kExponentLimit = 1'000'000;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<Decimal> parseDecimal(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    Decimal decimal;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        decimal.negative = s[i] == QLatin1Char('-');
        ++i;
    }
    qsizetype integerDigits = 0;
    qsizetype fractionDigits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++integerDigits) decimal.digits += char(s[i].unicode());
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && isDigit(s[i]); ++i, ++fractionDigits)
            decimal.digits += char(s[i].unicode());
    }
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    qint64 exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            negativeExponent = s[i] == QLatin1Char('-');
            ++i;
        }
        if (i == n || !isDigit(s[i])) return std::nullopt;
        for (; i < n && isDigit(s[i]); ++i)
            exponent = std::min(kExponentLimit, exponent * 10 + (s[i].unicode() - '0'));
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    decimal.exponent = exponent - fractionDigits;
    const auto firstSignificant = decimal.digits.find_first_not_of('0');
    decimal.digits.erase(
        0, firstSignificant == std::string::npos ? decimal.digits.size() : firstSignificant);
    return decimal;
}

// ±digits × 10^(exponent + 2), truncated towards zero; none when it does not
// fit in 64 bits.
std::optional<qint64> centsOf(const Decimal& decimal) {
    std::string digits = decimal.digits;
    const qint64 shift = decimal.exponent + 2;
    if (shift < 0) {
        const auto dropped = static_cast<std::size_t>(std::min<qint64>(-shift, kExponentLimit));
        // erase, not resize: GCC cannot see that a resize here only shrinks,
        // and warns of an impossible huge fill.
        if (dropped >= digits.size())
            digits.clear();
        else
            digits.erase(digits.size() - dropped);
    } else if (!digits.empty()) {
        // More than 19 digits never fits; checking first keeps the string small.
        if (static_cast<qint64>(digits.size()) + shift > 19) return std::nullopt;
        digits.append(static_cast<std::size_t>(shift), '0');
    }
    // Accumulated as a negative number so that the most negative value fits.
    qint64 negativeCents = 0;
    for (const char digit : digits) {
        if (__builtin_mul_overflow(negativeCents, qint64{10}, &negativeCents) ||
            __builtin_sub_overflow(negativeCents, qint64{digit - '0'}, &negativeCents))
            return std::nullopt;
    }
    if (decimal.negative) return negativeCents;
    if (negativeCents == std::numeric_limits<qint64>::min()) return std::nullopt;
    return -negativeCents;
}

}  // namespace

YuanTextCheck checkYuanText(QStringView text) {
    if (text.trimmed().isEmpty()) return YuanTextCheck::Empty;
    const std::optional<Decimal> decimal = parseDecimal(text);
    if (!decimal) return YuanTextCheck::NotANumber;
    const std::optional<qint64> cents = centsOf(*decimal);
    // Below 0.01 exactly when fewer than one whole cent remains.
    if (!cents || *cents < 1) return YuanTextCheck::OutOfRange;
    return YuanTextCheck::Ok;
}

std::optional<qint64> yuanTextToCents(QStringView text) {
    const std::optional<Decimal> decimal = parseDecimal(text);
    if (!decimal) return std::nullopt;
    return centsOf(*decimal);
}

bool hasMoreThanTwoDecimals(QStringView text) {
    const std::optional<Decimal> decimal = parseDecimal(text);
    // Digits written after the point count even when they are zeros.
    return decimal && decimal->exponent < -2;
}

QString formatCents(qint64 cents) {
    // Through unsigned: the most negative count has no positive twin.
    const bool negative = cents < 0;
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<double> parseYuan(QStringView text) {
    if (!parseDecimal(text)) return std::nullopt;
    const std::string literal = text.trimmed().toString().toStdString();
    // from_chars takes no leading '+'.
    const char* first = literal.data();
    const char* last = literal.data() + literal.size();
    if (*first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last) return std::nullopt;
    if (error == std::errc::result_out_of_range) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

QString formatFee(double yuan) {
    if (!std::isfinite(yuan)) return QString();
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), yuan, std::chars_format::fixed);
    if (error != std::errc()) return QString();
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

}  // namespace agent::money
