#include "order/inquiry_order_view_model.h"

#include "home/dashboard_feed.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_rows.h"
#include "page/complete_entity.h"

namespace agent {

InquiryOrderViewModel::InquiryOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(
          {"orderId", "patientName", "account", "step", "stateText", "stateColor", "badges"},
          QStringLiteral("暂无问诊订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &inquiryRemoteSupported) {
    table()->setColumns({{"patientName", QStringLiteral("就诊人"), true},
                         {"account", QStringLiteral("账号")},
                         {"step", QStringLiteral("步骤"), true},
                         {"stateText", QStringLiteral("状态")}});
    setShows(DataKind::InquiryOrders);
    reload();
}

QList<QVariantList> InquiryOrderViewModel::rowsOf(const Resp& resp) {
    orders_ = readCompleteList<InquiryOrderRespondEntity>(resp.result);
    publishListFacts(orders_);
    const bool remote = remoteSupported_();
    QList<QVariantList> rows;
    rows.reserve(orders_.size());
    for (const InquiryOrderRespondEntity& order : orders_) {
        const std::optional<OrderBadge> state = orderStateBadge(order.state);
        QVariantList badges;
        for (const OrderBadge& badge : serviceBadges(order, remote))
            badges.append(badge.toVariant());
        rows.append({order.id, order.patientName, accountText(order.userName, order.userId),
                     QString::number(order.step), state ? state->text : QString(),
                     state ? state->color : QString(), badges});
    }
    return rows;
}

void InquiryOrderViewModel::openDetailsOf(const QString& rowKey, bool atAction) {
    const InquiryOrderRespondEntity* order = recordOf(orders_, rowKey);
    if (!order) return;
    // One dialog at a time, as in the agency order list.
    if (details_) {
        details_->dismiss();
        details_->deleteLater();
    }
    details_ = new InquiryOrderInfoViewModel(*order, remoteSupported_(), this);
    connect(details_, &InquiryOrderInfoViewModel::closed, this, [this](bool accepted) {
        if (!accepted) return;
        changedHere();
        reload();
    });
    if (atAction) details_->showActionPage();
    emit detailsRequested(details_);
}

}  // namespace agent
