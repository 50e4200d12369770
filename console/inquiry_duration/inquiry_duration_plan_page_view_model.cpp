/*
 * Fetches the charging plans through the mixin and turns each one into a table row of three
 * strings, keeping no copy of the plans.
 */
#include "inquiry_duration/inquiry_duration_plan_page_view_model.h"

#include "entity/inquiry_duration_plan_respond_entity.h"
#include "page/complete_entity.h"

namespace agent {

InquiryDurationPlanPageViewModel::InquiryDurationPlanPageViewModel(QObject* parent)
    : ListPageViewModel({"planIndex", "title", "subtitle"}, QStringLiteral("还没有计费方案"),
                        parent) {
    // The members are built by now and virtual calls reach this class's fetch and rowsOf, which
    // the base constructor could not do.
    reload();
}

QList<QVariantList> InquiryDurationPlanPageViewModel::rowsOf(const Resp& resp) {
    QList<QVariantList> rows;
    for (const auto& plan : readCompleteList<InquiryDurationPlanRespondEntity>(resp.result)) {
        rows.append({QString::number(*plan.index),
                     QStringLiteral("方案:") + QString::number(*plan.index),
                     QStringLiteral("计算方式:") + *plan.planDescription});
    }
    return rows;
}

}  // namespace agent
