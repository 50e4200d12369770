/*
 * Holds the state of the inquiry-duration service form, from filling it out of an existing service
 * to sending the edited values. An optional service decides the mode: with one, the fields, plan
 * and type start from it and its id goes along on submit; without one they start at defaults. The
 * plan and type live outside the text fields, so the form compares them with a snapshot taken at
 * construction. Submitting checks the plan first, then the fields, then converts the texts to
 * numbers and passes them to the submit function it was given.
 */
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"

#include "goods/goods_form_fields.h"
#include "inquiry_duration/inquiry_duration_fields.h"
#include "inquiry_duration/plan_choice_view_model.h"
#include "money/money.h"
#include "page/validators.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

// Copies the index and description out of the service's nested plan into the entity type the plan
// sheet delivers, so plan_ has one type whether it was loaded or chosen.
std::optional<InquiryDurationPlanRespondEntity> planOf(
    const std::optional<InquiryDurationServiceRespondEntity>& service) {
    if (!service) return std::nullopt;
    InquiryDurationPlanRespondEntity plan;
    plan.index = *service->plan->index;
    plan.planDescription = *service->plan->planDescription;
    return plan;
}

// Takes a pointer to member so that the four fee fields share one check for a missing service;
// none stands for a new form.
std::optional<QString> textOf(const std::optional<InquiryDurationServiceRespondEntity>& service,
                              Required<QString> InquiryDurationServiceRespondEntity::*member) {
    if (!service) return std::nullopt;
    return *((*service).*member);
}

}  // namespace

// Relies on the members' declaration order. The initialisers read service_, not the parameter,
// which has been moved from by then, and startingChoice_ must come last because choice() reads
// type_ and plan_. The plan sheet gets a callback instead of a copy, so its check mark follows the
// current plan_.
CreateOrEditInquiryDurationServiceViewModel::CreateOrEditInquiryDurationServiceViewModel(
    std::optional<InquiryDurationServiceRespondEntity> service, InquiryDurationSubmit submit,
    RespHandler onResult, QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      service_(std::move(service)),
      submit_(std::move(submit)),
      plan_(planOf(service_)),
      type_(service_ ? static_cast<int>(*service_->type->value) : 1),
      planChoice_(new PlanChoiceViewModel([this] { return plan_; }, this)),
      name_(addField(service_ ? *service_->goodsName : QString(),
                     validators::requiredText(QStringLiteral("请输入服务名称")))),
      hourStart_(addField(
          goods_fields::initialWhole(service_ ? std::optional(*service_->hourStart) : std::nullopt),
          inquiry_duration_fields::hourStart())),
      hourFee_(addAmountField(goods_fields::initialFee(textOf(
                                  service_, &InquiryDurationServiceRespondEntity::hourFeeText)),
                              validators::namedFee(QStringLiteral("每小时费用"), 1))),
      step1Fee_(
          addAmountField(goods_fields::initialFee(textOf(
                             service_, &InquiryDurationServiceRespondEntity::step1AppendFeeText)),
                         validators::namedFee(QStringLiteral("小时内第一阶段费用"), 0))),
      step2Fee_(
          addAmountField(goods_fields::initialFee(textOf(
                             service_, &InquiryDurationServiceRespondEntity::step2AppendFeeText)),
                         validators::namedFee(QStringLiteral("小时内第二阶段费用"), 0))),
      step3Fee_(
          addAmountField(goods_fields::initialFee(textOf(
                             service_, &InquiryDurationServiceRespondEntity::step3AppendFeeText)),
                         validators::namedFee(QStringLiteral("小时内第三阶段费用"), 0))),
      startingChoice_(choice()) {}

QString CreateOrEditInquiryDurationServiceViewModel::title() const {
    return service_ ? QStringLiteral("编辑问诊时长收费服务")
                    : QStringLiteral("新建问诊时长收费服务");
}

QString CreateOrEditInquiryDurationServiceViewModel::planText() const {
    if (!plan_) return QStringLiteral("选择方案");
    return QStringLiteral("方案：") + QString::number(*plan_->index) + QStringLiteral(",") +
           *plan_->planDescription;
}

// Setting the current type again emits nothing, so a binding that writes the value back does not
// loop.
void CreateOrEditInquiryDurationServiceViewModel::setType(int type) {
    if (type != 1 && type != 2) return;
    if (type == type_) return;
    type_ = type;
    emit typeChanged();
    emit dirtyChanged();
}

void CreateOrEditInquiryDurationServiceViewModel::loadPlans() {
    planChoice_->reload();
}

// A row outside the loaded plans leaves the earlier choice in place.
void CreateOrEditInquiryDurationServiceViewModel::choosePlan(int row) {
    std::optional<InquiryDurationPlanRespondEntity> plan = planChoice_->planAt(row);
    if (!plan) return;
    plan_ = std::move(plan);
    emit planChanged();
    emit dirtyChanged();
}

// For type 2 and plan 3 described as "A" this gives "2|方案：3,A"; with no plan yet, a new form
// starts as "1|选择方案". Going back to the starting values makes the texts equal again, so the change
// is undone.
QString CreateOrEditInquiryDurationServiceViewModel::choice() const {
    // A plan is the same plan when its index and description are (as the
    // plan sheet's check mark has it).
    return QString::number(type_) + QLatin1Char('|') + planText();
}

bool CreateOrEditInquiryDurationServiceViewModel::choicesChanged() const {
    return choice() != startingChoice_;
}

bool CreateOrEditInquiryDurationServiceViewModel::submit() {
    if (submitting()) return false;
    if (!plan_) {
        showSnackBar(QStringLiteral("请选择计费方案"));
        return false;
    }
    if (!validateAll()) return false;
    InquiryDurationValues values;
    const auto hourFee = money::yuanTextToCents(hourFee_->text());
    const auto step1 = money::yuanTextToCents(step1Fee_->text());
    const auto step2 = money::yuanTextToCents(step2Fee_->text());
    const auto step3 = money::yuanTextToCents(step3Fee_->text());
    const auto hourStart = inquiry_duration_fields::hourStartOf(hourStart_->text());
    // The validators already refuse what these cannot read.
    if (!hourFee || !step1 || !step2 || !step3 || !hourStart || !beginCommit()) return false;
    values.hourFee = *hourFee;
    values.hourStart = *hourStart;
    values.step1AppendFee = *step1;
    values.step2AppendFee = *step2;
    values.step3AppendFee = *step3;
    values.name = name_->text();
    values.plan = static_cast<int>(*plan_->index);
    values.type = type_;
    // The id is what makes the mixin edit; left unset, it creates.
    if (service_) values.id = *service_->id;
    finishCommit(startSend([&] { return submit_(values); }));
    return true;
}

}  // namespace agent
