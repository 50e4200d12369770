// The bottom-sheet form that creates or edits a consultation package: the
// four goods fields and the validity in days. The package page hands in the
// commit (creating without an id, editing with one) and the handler of its
// answer.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <optional>

#include "consult/consult_goods_mixin.h"
#include "entity/consult_goods_respond_entity.h"
#include "page/form_view_model.h"

namespace agent {

class CreateOrEditConsultViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the consultation packages page")

    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)
    Q_PROPERTY(agent::FormField* feeField READ feeField CONSTANT)
    Q_PROPERTY(agent::FormField* discountField READ discountField CONSTANT)
    Q_PROPERTY(agent::FormField* secondaryDiscountField READ secondaryDiscountField CONSTANT)
    Q_PROPERTY(agent::FormField* durationField READ durationField CONSTANT)

  public:
    CreateOrEditConsultViewModel(std::optional<ConsultGoodsRespondEntity> goods,
                                 ConsultGoodsSubmit submit, RespHandler onResult,
                                 QObject* parent = nullptr);

    QString heading() const override;
    bool editing() const { return goods_.has_value(); }
    FormField* nameField() const { return name_; }
    FormField* feeField() const { return fee_; }
    FormField* discountField() const { return discount_; }
    FormField* secondaryDiscountField() const { return secondaryDiscount_; }
    FormField* durationField() const { return duration_; }

    bool submit() override;

  private:
    std::optional<ConsultGoodsRespondEntity> goods_;
    ConsultGoodsSubmit submit_;
    FormField* name_;
    FormField* fee_;
    FormField* discount_;
    FormField* secondaryDiscount_;
    FormField* duration_;
};

// The validity of a package: a whole number of days from 1 on, else none.
std::optional<int> durationOfDayOf(const QString& text);

}  // namespace agent
