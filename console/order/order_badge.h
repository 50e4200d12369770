// A badge as the order screens show it: white text on a coloured box. The
// colours are the order screens' fixed palette.
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace agent {

struct OrderBadge {
    QString text;
    QString color;  // "#RRGGBB"

    QVariantMap toVariant() const { return {{"text", text}, {"color", color}}; }
    friend bool operator==(const OrderBadge&, const OrderBadge&) = default;
};

namespace badge_color {
inline const QString kOrangeAccent = QStringLiteral("#FFAB40");
inline const QString kGreenAccent = QStringLiteral("#00C853");
inline const QString kGrey = QStringLiteral("#AAAAAA");
inline const QString kRedAccent = QStringLiteral("#FF5252");
inline const QString kPurple = QStringLiteral("#9C27B0");
inline const QString kGreen = QStringLiteral("#4CAF50");
inline const QString kOrange = QStringLiteral("#FF9800");
inline const QString kIndigoAccent = QStringLiteral("#536DFE");
inline const QString kPink = QStringLiteral("#E91E63");
inline const QString kBlue = QStringLiteral("#2196F3");
inline const QString kCyan = QStringLiteral("#00BCD4");
}  // namespace badge_color

// The suffix of a payment state: "(待支付)" for 1, "(已支付)" for 2, else none.
QString paymentSuffix(qint64 value);

// The value of a payment state that may be absent (absent reads as 0: no suffix).
template <class PaymentState>
qint64 paymentValue(const std::optional<PaymentState>& state) {
    return state ? state->value : 0;
}

}  // namespace agent
