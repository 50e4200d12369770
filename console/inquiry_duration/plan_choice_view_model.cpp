#include "inquiry_duration/plan_choice_view_model.h"

#include "page/complete_entity.h"

namespace agent {

QString planLine(const InquiryDurationPlanRespondEntity& plan) {
    return QStringLiteral("方案:") + QString::number(*plan.index) + QStringLiteral(",") +
           *plan.planDescription;
}

PlanChoiceViewModel::PlanChoiceViewModel(Selected selected, QObject* parent)
    : ListPageViewModel({"planIndex", "name", "chosen"}, QStringLiteral("还没有计费方案"), parent),
      selected_(std::move(selected)) {}

std::optional<InquiryDurationPlanRespondEntity> PlanChoiceViewModel::planAt(int row) const {
    if (row < 0 || row >= plans_.size()) return std::nullopt;
    return plans_[row];
}

QList<QVariantList> PlanChoiceViewModel::rowsOf(const Resp& resp) {
    plans_ = readCompleteList<InquiryDurationPlanRespondEntity>(resp.result);
    const std::optional<InquiryDurationPlanRespondEntity> selected = selected_();
    QList<QVariantList> rows;
    rows.reserve(plans_.size());
    for (const InquiryDurationPlanRespondEntity& plan : plans_) {
        // Both the number and the rule must match: a plan renumbered or
        // reworded by the back end is not the one the service was saved with.
        const bool chosen = selected && *selected->index == *plan.index &&
                            *selected->planDescription == *plan.planDescription;
        rows.append({QString::number(*plan.index), planLine(plan), chosen});
    }
    return rows;
}

}  // namespace agent
