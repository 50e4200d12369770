/*
 * Pairs a shared validator factory with the messages of one field, and turns stored values into
 * the text a form field starts with.
 */
#include "goods/goods_form_fields.h"

#include "money/money.h"
#include "page/validators.h"

namespace agent::goods_fields {

FormField::Validator name() {
    return validators::requiredText(QStringLiteral("请输入服务名称"));
}

FormField::Validator fee() {
    return validators::yuanAmount(QStringLiteral("请输入服务费用"));
}

FormField::Validator discount() {
    return validators::wholePercent(QStringLiteral("请输入服务折扣"),
                                    QStringLiteral("请输入正确的服务折扣。[1,100]"));
}

FormField::Validator secondaryDiscount() {
    return validators::wholePercent(QStringLiteral("请输入再次消费折扣"),
                                    QStringLiteral("请输入正确的服务折扣。[1~100]"));
}

QString initialFee(const std::optional<QString>& feeText) {
    return money::formatFee(money::parseYuan(feeText.value_or(QStringLiteral("0"))).value_or(0.0));
}

QString initialWhole(std::optional<qint64> value) {
    // A missing value becomes the text "0" rather than an empty one, while a stored 85 becomes
    // "85".
    return QString::number(value.value_or(0));
}

}  // namespace agent::goods_fields
