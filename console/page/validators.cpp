/*
 * Builds the check functions that form fields run on typed text. Each factory moves its messages
 * into the returned lambda, which therefore stays usable after the factory returns and keeps no
 * other state.
 */
#include "page/validators.h"

#include "money/money.h"

namespace agent::validators {

FormField::Validator requiredText(QString message) {
    // The back end refuses a text of white space only as it refuses none.
    return [message = std::move(message)](const QString& text) {
        return text.trimmed().isEmpty() ? message : QString();
    };
}

FormField::Validator yuanAmount(QString emptyMessage) {
    return [emptyMessage = std::move(emptyMessage)](const QString& text) -> QString {
        switch (money::checkYuanText(text)) {
            case money::YuanTextCheck::Ok:
                // The limit itself passes: 999999.99 yuan is 99,999,999 cents, while 1000000 yuan
                // is 100,000,000 and gets the message.
                if (money::yuanTextToCents(text).value_or(0) > kLargestFeeCents)
                    return QStringLiteral("服务费用不能超过999999.99元");
                return {};
            case money::YuanTextCheck::Empty:
                return emptyMessage;
            case money::YuanTextCheck::NotANumber:
                return QStringLiteral("请输入服务费用。如：200，199.98等");
            case money::YuanTextCheck::OutOfRange:
                // Leaves the switch for the shared text below, which also answers a check result
                // not listed here.
                break;
        }
        return QStringLiteral("请输入正确的服务费用。如：200，199.98等");
    };
}

std::optional<int> percentOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // " 50 " gives 50; "0", "101", "50.5" and "abc" give none.
    if (!ok || value < 1 || value > 100) return std::nullopt;
    return value;
}

FormField::Validator wholePercent(QString emptyMessage, QString wrongMessage) {
    return [emptyMessage = std::move(emptyMessage),
            wrongMessage = std::move(wrongMessage)](const QString& text) -> QString {
        // Tested first, because percentOf answers none for empty text too and could not tell it
        // from a wrong number.
        if (text.trimmed().isEmpty()) return emptyMessage;
        return percentOf(text) ? QString() : wrongMessage;
    };
}

}  // namespace agent::validators
