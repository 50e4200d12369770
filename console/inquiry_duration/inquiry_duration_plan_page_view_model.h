// The second tab of "问诊时长服务管理": the back end's charging plans, read
// only.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "inquiry_duration/plan_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class InquiryDurationPlanPageViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry-duration services page")

  public:
    // Rows: planIndex, title ("方案:" + index), subtitle ("计算方式:" + rule).
    // Starts the first list request at once.
    explicit InquiryDurationPlanPageViewModel(QObject* parent = nullptr);

  protected:
    Pending<Resp> fetch() override { return planMixin_.allPlan(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    AuthedHttpClient client_;
    InquiryDurationPlanMixin planMixin_{client_};
};

}  // namespace agent
