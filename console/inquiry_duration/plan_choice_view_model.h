// The list of the plan sheet of the inquiry-duration service form: the back
// end's charging plans, asked anew each time the sheet opens, with a check
// mark on the one the form has selected.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <functional>
#include <optional>

#include "entity/inquiry_duration_plan_respond_entity.h"
#include "inquiry_duration/plan_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class PlanChoiceViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry-duration service form")

  public:
    using Selected = std::function<std::optional<InquiryDurationPlanRespondEntity>()>;

    // Rows: planIndex, name ("方案:" + index + "," + description), chosen.
    // Sends nothing until the sheet opens.
    PlanChoiceViewModel(Selected selected, QObject* parent);

    const QList<InquiryDurationPlanRespondEntity>& plans() const { return plans_; }
    // The plan of `row`, or none.
    std::optional<InquiryDurationPlanRespondEntity> planAt(int row) const;

  protected:
    Pending<Resp> fetch() override { return planMixin_.allPlan(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    Selected selected_;
    AuthedHttpClient client_;
    InquiryDurationPlanMixin planMixin_{client_};
    QList<InquiryDurationPlanRespondEntity> plans_;
};

// "方案:" + index + "," + description, as the sheet and the plan rows show it.
QString planLine(const InquiryDurationPlanRespondEntity& plan);

}  // namespace agent
