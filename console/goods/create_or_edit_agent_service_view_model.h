// The bottom-sheet form that creates or edits one goods item: name, fee in
// yuan and the two discounts. The goods page hands in the commit (creating
// without an id, editing with one) and the handler of its answer. The form
// carries the opening page's type code, not the item's.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <optional>

#include "entity/agent_goods_respond_entity.h"
#include "goods/goods_mixin.h"
#include "page/form_view_model.h"

namespace agent {

class CreateOrEditAgentServiceViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the goods page")

    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)
    Q_PROPERTY(agent::FormField* feeField READ feeField CONSTANT)
    Q_PROPERTY(agent::FormField* discountField READ discountField CONSTANT)
    Q_PROPERTY(agent::FormField* secondaryDiscountField READ secondaryDiscountField CONSTANT)

  public:
    CreateOrEditAgentServiceViewModel(std::optional<AgentGoodsRespondEntity> goods, int type,
                                      GoodsSubmit submit, RespHandler onResult,
                                      QObject* parent = nullptr);

    // "新建" or "编辑", the kind's short name, "服务".
    QString heading() const override;
    FormField* nameField() const { return name_; }
    FormField* feeField() const { return fee_; }
    FormField* discountField() const { return discount_; }
    FormField* secondaryDiscountField() const { return secondaryDiscount_; }
    int type() const { return type_; }

    // False when nothing was sent (a field fails, or a commit runs or is done).
    bool submit() override;

  private:
    std::optional<AgentGoodsRespondEntity> goods_;
    int type_;
    GoodsSubmit submit_;
    FormField* name_;
    FormField* fee_;
    FormField* discount_;
    FormField* secondaryDiscount_;
};

}  // namespace agent
