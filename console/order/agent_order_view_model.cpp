#include "order/agent_order_view_model.h"

#include <QVariantMap>

#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/agent_order_rows.h"

namespace agent {

AgentOrderViewModel::AgentOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(
          {"orderId", "patientName", "account", "step", "stateText", "stateColor", "badges"},
          QStringLiteral("暂无代办订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &agentRemoteSupported) {
    table()->setColumns({{"patientName", QStringLiteral("就诊人"), true},
                         {"account", QStringLiteral("账号")},
                         {"step", QStringLiteral("步骤"), true},
                         {"stateText", QStringLiteral("状态")}});
    setShows(DataKind::AgentOrders);
    reload();
}

ListPageViewModel::RowsBuilder AgentOrderViewModel::rowsBuilder() const {
    return [remote = remoteSupported_()](const Resp& resp) {
        auto made = std::make_shared<AgentOrderRows>(agentOrderRowsOf(resp.result, remote));
        return BuiltRows{std::move(made->rows),
                         std::shared_ptr<const RecordTexts>(made, &made->records)};
    };
}

void AgentOrderViewModel::keepBuilt(std::shared_ptr<const void> kept) {
    orders_ = std::static_pointer_cast<const RecordTexts>(std::move(kept));
}

QList<QVariantList> AgentOrderViewModel::rowsOf(const Resp& resp) {
    BuiltRows built = rowsBuilder()(resp);
    keepBuilt(std::move(built.kept));
    return std::move(built.rows);
}

void AgentOrderViewModel::openDetails(const QString& rowKey) {
    const std::optional<AgentOrderRespondV2Entity> order = orderOf(rowKey);
    if (!order) return;
    // One dialog at a time. The previous one is closed by now (its dialog
    // went away with it), or is closed unchanged here.
    if (details_) {
        details_->dismiss();
        details_->deleteLater();
    }
    details_ = new AgentOrderInfoViewModel(*order, remoteSupported_(), this);
    connect(details_, &AgentOrderInfoViewModel::closed, this, [this](bool accepted) {
        if (!accepted) return;
        changedHere();
        reload();
    });
    emit detailsRequested(details_);
}

}  // namespace agent
