/*
 * Each validator turns the field's text into the message to show, or an empty string when the text
 * is acceptable. The hour rule lives in hourStartOf, so checking the text and reading its number
 * cannot disagree.
 */
#include "inquiry_duration/inquiry_duration_fields.h"

#include "money/money.h"

namespace agent::inquiry_duration_fields {

// Spaces around the number are ignored: " 12 " gives 12 and "0" gives 0, while "", "1.5", "-1" and
// a number too large for int give none.
std::optional<int> hourStartOf(const QString& text) {
    bool ok = false;
    const int hours = text.trimmed().toInt(&ok);
    if (!ok || hours < 0) return std::nullopt;
    return hours;
}

FormField::Validator hourStart() {
    return [](const QString& text) -> QString {
        return hourStartOf(text) ? QString() : QStringLiteral("请输入计费起始小时数");
    };
}

FormField::Validator fee(const QString& name, qint64 minimumCents) {
    const QString tail = QStringLiteral("。如：200，199.98等");
    return [=](const QString& text) -> QString {
        const money::YuanTextCheck check = money::checkYuanText(text);
        // Empty text is answered first because its message carries no examples.
        if (check == money::YuanTextCheck::Empty) return QStringLiteral("请输入") + name;
        if (check == money::YuanTextCheck::NotANumber)
            return QStringLiteral("请输入") + name + tail;
        const std::optional<qint64> cents = money::yuanTextToCents(text);
        const std::optional<double> yuan = money::parseYuan(text);
        // The amount itself decides "below": -0.001 is below 0 although
        // its whole cents are 0; 0.001 is below 0.01.
        const bool tooSmall = !yuan || *yuan < static_cast<double>(minimumCents) / 100.0 ||
                              (minimumCents > 0 && cents && *cents < minimumCents);
        if (!cents || tooSmall) return QStringLiteral("请输入正确的") + name + tail;
        return {};
    };
}

}  // namespace agent::inquiry_duration_fields
