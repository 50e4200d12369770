/*
 * Five text fields start from the given package, or from no values when creating. submit()
 * validates them, turns their text into numbers and passes these to the injected submit_, with the
 * package's id when editing. The answer goes to the handler given to the base.
 */
#include "consult/create_or_edit_consult_view_model.h"

#include "goods/goods_form_fields.h"
#include "money/money.h"
#include "page/validators.h"

namespace agent {
namespace {

FormField::Validator durationValidator() {
    // Uses the same parser as submit(), so a duration accepted here also converts there.
    return [](const QString& text) -> QString {
        if (text.trimmed().isEmpty()) return QStringLiteral("请输入咨询服务有效期");
        if (!durationOfDayOf(text)) return QStringLiteral("请输入正确的咨询服务有效期。");
        return {};
    };
}

}  // namespace

std::optional<int> durationOfDayOf(const QString& text) {
    bool ok = false;
    // " 30 " gives 30; "0", "-3", "1.5" and numbers too large for int give none.
    const int days = text.trimmed().toInt(&ok);
    if (!ok || days < 1) return std::nullopt;
    return days;
}

CreateOrEditConsultViewModel::CreateOrEditConsultViewModel(
    std::optional<ConsultGoodsRespondEntity> goods, ConsultGoodsSubmit submit, RespHandler onResult,
    QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      goods_(std::move(goods)),
      submit_(std::move(submit)),
      name_(addField(goods_ ? goods_->goodsName : QString(), goods_fields::name())),
      fee_(addAmountField(
          goods_fields::initialFee(goods_ ? std::optional(goods_->feeText) : std::nullopt),
          goods_fields::fee())),
      discount_(addField(
          goods_fields::initialWhole(goods_ ? std::optional(goods_->discount) : std::nullopt),
          goods_fields::discount())),
      secondaryDiscount_(
          addField(goods_fields::initialWhole(goods_ ? std::optional(goods_->secondaryDiscount)
                                                     : std::nullopt),
                   goods_fields::secondaryDiscount())),
      duration_(addField(
          goods_fields::initialWhole(goods_ ? std::optional(goods_->durationOfDay) : std::nullopt),
          durationValidator())) {}

QString CreateOrEditConsultViewModel::heading() const {
    return goods_ ? QStringLiteral("编辑咨询服务") : QStringLiteral("新建咨询服务");
}

bool CreateOrEditConsultViewModel::submit() {
    if (submitting() || !validateAll()) return false;
    qCDebug(lcPage).noquote() << "fee:" + fee_->text().trimmed();
    // The form shows yuan and the commit takes cents: "12.50" becomes 1250.
    const std::optional<qint64> fee = money::yuanTextToCents(fee_->text());
    const std::optional<int> discount = validators::percentOf(discount_->text());
    const std::optional<int> secondaryDiscount = validators::percentOf(secondaryDiscount_->text());
    const std::optional<int> days = durationOfDayOf(duration_->text());
    // beginCommit() stands last so that a failed conversion returns before a commit has begun.
    if (!fee || !discount || !secondaryDiscount || !days || !beginCommit()) return false;
    // Without an id, createOrEditGoods() creates the package instead of editing it.
    const std::optional<QString> id = goods_ ? std::optional(goods_->id) : std::nullopt;
    finishCommit(startSend(
        [&] { return submit_(name_->text(), *fee, *discount, *secondaryDiscount, id, *days); }));
    return true;
}

}  // namespace agent
