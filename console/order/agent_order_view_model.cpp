#include "order/agent_order_view_model.h"

#include <QVariantMap>

#include "home/dashboard_feed.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/agent_order_rows.h"
#include "order/order_list_table.h"
#include "page/complete_entity.h"

namespace agent {

AgentOrderViewModel::AgentOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(orderListRoles(), QStringLiteral("暂无代办订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &agentRemoteSupported) {
    setUpOrderListTable(*table());
    setShows(DataKind::AgentOrders);
    reload();
}

QList<QVariantList> AgentOrderViewModel::rowsOf(const Resp& resp) {
    orders_ = readCompleteList<AgentOrderRespondV2Entity>(resp.result);
    publishListFacts(orders_);
    const bool remote = remoteSupported_();
    QList<QVariantList> rows;
    rows.reserve(orders_.size());
    for (const AgentOrderRespondV2Entity& order : orders_) rows.append(orderListRow(order, remote));
    return rows;
}

void AgentOrderViewModel::openDetailsOf(const QString& rowKey, bool atAction) {
    const AgentOrderRespondV2Entity* order = recordOf(orders_, rowKey);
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
    if (atAction) details_->showActionPage();
    emit detailsRequested(details_);
}

}  // namespace agent
