// Yuan amounts typed into forms, and fees shown in them. Prices travel as
// integer hundredths of a yuan (cents); a typed amount is turned into cents
// from its decimal digits, never through a double, so 19.99 gives 1999.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace agent::money {

// Which of a form's amount messages applies to a typed text.
enum class YuanTextCheck {
    Ok,
    Empty,       // nothing but white space
    NotANumber,  // not a decimal literal (not-a-number and infinities included)
    OutOfRange,  // below 0.01, or too large for 64-bit cents
};

// A decimal literal: optional sign, digits with an optional fraction,
// optional exponent; white space around it is ignored.
YuanTextCheck checkYuanText(QStringView text);

// The amount times 100 exactly, any remaining fraction dropped (towards
// zero): "19.99" -> 1999, "1.999" -> 199, "1e2" -> 10000. None for a text
// that is not a decimal literal or whose cents do not fit in 64 bits.
std::optional<qint64> yuanTextToCents(QStringView text);

// True for a decimal literal written finer than cents ("0.080", "1.999",
// "5e-3"): its cents leave typed digits out, or at least look as if they do.
bool hasMoreThanTwoDecimals(QStringView text);

// Cents as yuan with two decimals: 1 -> "0.01", 19999 -> "199.99".
QString formatCents(qint64 cents);

// A decimal literal as a double (for a fee's initial value), or none.
std::optional<double> parseYuan(QStringView text);

// The shortest text that reads back as the same double, always with a
// fractional part: 0 -> "0.0", 200 -> "200.0", 199.98 -> "199.98".
// Not-a-number and infinities give the empty text.
QString formatFee(double yuan);

}  // namespace agent::money
