#include "goods/create_or_edit_agent_service_view_model.h"

#include "goods/goods_form_fields.h"
#include "goods/goods_kinds.h"
#include "money/money.h"
#include "page/validators.h"

namespace agent {

CreateOrEditAgentServiceViewModel::CreateOrEditAgentServiceViewModel(
    std::optional<AgentGoodsRespondEntity> goods, int type, GoodsSubmit submit,
    RespHandler onResult, QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      goods_(std::move(goods)),
      type_(type),
      submit_(std::move(submit)),
      name_(addField(goods_ ? *goods_->goodsName : QString(), goods_fields::name())),
      fee_(addAmountField(
          goods_fields::initialFee(goods_ ? std::optional(*goods_->feeText) : std::nullopt),
          goods_fields::fee())),
      discount_(addField(
          goods_fields::initialWhole(goods_ ? std::optional(*goods_->discount) : std::nullopt),
          goods_fields::discount())),
      secondaryDiscount_(
          addField(goods_fields::initialWhole(goods_ ? std::optional(*goods_->secondaryDiscount)
                                                     : std::nullopt),
                   goods_fields::secondaryDiscount())) {}

// The presence of goods_ alone decides between the editing and the new wording; the type's name
// goes in the middle.
QString CreateOrEditAgentServiceViewModel::heading() const {
    return (goods_ ? QStringLiteral("编辑") : QStringLiteral("新建")) + nameByType(type_) +
           QStringLiteral("服务");
}

bool CreateOrEditAgentServiceViewModel::submit() {
    if (submitting() || !validateAll()) return false;
    qCDebug(lcPage).noquote() << "fee:" + fee_->text().trimmed();
    const std::optional<qint64> fee = money::yuanTextToCents(fee_->text());
    const std::optional<int> discount = validators::percentOf(discount_->text());
    const std::optional<int> secondaryDiscount = validators::percentOf(secondaryDiscount_->text());
    // The validators already refuse what these cannot read.
    if (!fee || !discount || !secondaryDiscount || !beginCommit()) return false;
    const std::optional<QString> id = goods_ ? std::optional(*goods_->id) : std::nullopt;
    finishCommit(startSend(
        [&] { return submit_(name_->text(), *fee, type_, *discount, *secondaryDiscount, id); }));
    return true;
}

}  // namespace agent
