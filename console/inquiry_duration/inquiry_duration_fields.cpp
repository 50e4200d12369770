/*
 * Reads the charging start hour from text, and builds the field's validator on that same reading
 * so the two cannot disagree.
 */
#include "inquiry_duration/inquiry_duration_fields.h"

namespace agent::inquiry_duration_fields {

std::optional<int> hourStartOf(const QString& text) {
    bool ok = false;
    // " 3 " gives 3; "", "1.5" and "-1" give none.
    const int hours = text.trimmed().toInt(&ok);
    if (!ok || hours < 0) return std::nullopt;
    return hours;
}

FormField::Validator hourStart() {
    return [](const QString& text) -> QString {
        return hourStartOf(text) ? QString() : QStringLiteral("请输入计费起始小时数");
    };
}

}  // namespace agent::inquiry_duration_fields
