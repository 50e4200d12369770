/*
 * Builds the closures that form fields run on typed text, and the helpers that read the same text
 * for its value. Both fee validators go through feeError and differ only in their texts and
 * minimum. wholePercent decides through percentOf, so a text it passes is one percentOf can read.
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

namespace {

// The checks of a fee field; `emptyMessage` and the field's name give the texts.
QString feeError(const QString& text, const QString& emptyMessage, const QString& name,
                 qint64 minimumCents) {
    const QString tail = QStringLiteral("。如：200，199.98等");
    const money::YuanTextCheck check = money::checkYuanText(text);
    if (check == money::YuanTextCheck::Empty) return emptyMessage;
    if (check == money::YuanTextCheck::NotANumber) return QStringLiteral("请输入") + name + tail;
    const std::optional<qint64> cents = money::yuanTextToCents(text);
    const std::optional<double> yuan = money::parseYuan(text);
    // The amount itself decides "below": -0.001 is below 0 although its
    // whole cents are 0; 0.001 is below 0.01.
    const bool tooSmall = !yuan || *yuan < static_cast<double>(minimumCents) / 100.0 ||
                          (minimumCents > 0 && cents && *cents < minimumCents);
    // This has to come before the next line reads *cents: a well-formed number too large for
    // 64-bit cents passes the check above but has no value here.
    if (!cents || tooSmall) return QStringLiteral("请输入正确的") + name + tail;
    // The limit is compared in whole cents, so "999999.999" counts as 99999999 and passes, while
    // "1000000" is refused.
    if (*cents > kLargestFeeCents) return name + QStringLiteral("不能超过999999.99元");
    return {};
}

}  // namespace

FormField::Validator yuanAmount(QString emptyMessage) {
    return [emptyMessage = std::move(emptyMessage)](const QString& text) {
        // A minimum of one cent refuses "0", since 0 is below 0.01.
        return feeError(text, emptyMessage, QStringLiteral("服务费用"), 1);
    };
}

FormField::Validator namedFee(const QString& name, qint64 minimumCents) {
    return [name, minimumCents](const QString& text) {
        return feeError(text, QStringLiteral("请输入") + name, name, minimumCents);
    };
}

QString savedAmountNote(const QString& text) {
    if (!money::hasMoreThanTwoDecimals(text)) return {};
    const std::optional<qint64> cents = money::yuanTextToCents(text);
    if (!cents) return {};
    return QStringLiteral("将保存为 ￥") + money::formatCents(*cents);
}

std::optional<int> percentOf(const QString& text) {
    bool ok = false;
    // toInt must consume the whole trimmed text: " 50 " gives 50, while "12.5" and "50%" give
    // none.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 100) return std::nullopt;
    return value;
}

FormField::Validator wholePercent(QString emptyMessage, QString wrongMessage) {
    return [emptyMessage = std::move(emptyMessage),
            wrongMessage = std::move(wrongMessage)](const QString& text) -> QString {
        if (text.trimmed().isEmpty()) return emptyMessage;
        return percentOf(text) ? QString() : wrongMessage;
    };
}

}  // namespace agent::validators
