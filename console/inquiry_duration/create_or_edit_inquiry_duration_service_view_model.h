// The full-page form that creates or edits an inquiry-duration service: the
// plan (from the plan sheet), the type (1 agency, 2 inquiry) and six fields.
// Submitting without a plan sends nothing and says "请选择计费方案" before any
// field is checked.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <optional>

#include "entity/inquiry_duration_plan_respond_entity.h"
#include "entity/inquiry_duration_service_respond_entity.h"
#include "inquiry_duration/plan_choice_view_model.h"
#include "inquiry_duration/plan_mixin.h"
#include "page/form_view_model.h"

namespace agent {

class CreateOrEditInquiryDurationServiceViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry-duration services page")

    Q_PROPERTY(QString title READ title CONSTANT)
    // "选择方案", or "方案：" + index + "," + description once chosen.
    Q_PROPERTY(QString planText READ planText NOTIFY planChanged)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY planChanged)
    Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(agent::PlanChoiceViewModel* planChoice READ planChoice CONSTANT)
    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)
    Q_PROPERTY(agent::FormField* hourStartField READ hourStartField CONSTANT)
    Q_PROPERTY(agent::FormField* hourFeeField READ hourFeeField CONSTANT)
    Q_PROPERTY(agent::FormField* step1FeeField READ step1FeeField CONSTANT)
    Q_PROPERTY(agent::FormField* step2FeeField READ step2FeeField CONSTANT)
    Q_PROPERTY(agent::FormField* step3FeeField READ step3FeeField CONSTANT)

  public:
    CreateOrEditInquiryDurationServiceViewModel(
        std::optional<InquiryDurationServiceRespondEntity> service, InquiryDurationSubmit submit,
        RespHandler onResult, QObject* parent = nullptr);

    QString title() const;
    QString planText() const;
    bool hasPlan() const { return plan_.has_value(); }
    const std::optional<InquiryDurationPlanRespondEntity>& plan() const { return plan_; }
    int type() const { return type_; }
    void setType(int type);
    PlanChoiceViewModel* planChoice() const { return planChoice_; }
    FormField* nameField() const { return name_; }
    FormField* hourStartField() const { return hourStart_; }
    FormField* hourFeeField() const { return hourFee_; }
    FormField* step1FeeField() const { return step1Fee_; }
    FormField* step2FeeField() const { return step2Fee_; }
    FormField* step3FeeField() const { return step3Fee_; }

    // The plan sheet opens: the plans are asked for again.
    Q_INVOKABLE void loadPlans();
    // A row of the plan sheet was tapped.
    Q_INVOKABLE void choosePlan(int row);
    bool submit() override;

  signals:
    void planChanged();
    void typeChanged();

  protected:
    // The type pill or the plan differs from the one the form started with.
    bool choicesChanged() const override;

  private:
    // The type and the plan, in one comparable text.
    QString choice() const;

    std::optional<InquiryDurationServiceRespondEntity> service_;
    InquiryDurationSubmit submit_;
    std::optional<InquiryDurationPlanRespondEntity> plan_;
    int type_ = 1;
    PlanChoiceViewModel* planChoice_;
    FormField* name_;
    FormField* hourStart_;
    FormField* hourFee_;
    FormField* step1Fee_;
    FormField* step2Fee_;
    FormField* step3Fee_;
    QString startingChoice_;
};

}  // namespace agent
