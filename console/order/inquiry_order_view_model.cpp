#include "order/inquiry_order_view_model.h"

#include "home/remote_service_flags.h"
#include "order/agent_order_rows.h"
#include "order/order_list_table.h"
#include "page/complete_entity.h"

namespace agent {

InquiryOrderViewModel::InquiryOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel({"orderId", "patientName", "account", "step", "stateText", "stateColor",
                         "badges", "orderNumber", "orderDate", "hospital", "searchText"},
                        QStringLiteral("暂无问诊订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &inquiryRemoteSupported) {
    // Headed as the list's captions.
    table()->setColumns({{"patientName", QStringLiteral("就诊人姓名"), true},
                         {"account", QStringLiteral("所属用户")},
                         {"step", QStringLiteral("当前进度"), true},
                         {"stateText", QStringLiteral("订单状态")},
                         {"orderNumber", QStringLiteral("订单编号"), true},
                         {"orderDate", QStringLiteral("下单时间"), true},
                         {"hospital", QStringLiteral("就诊医院"), true}});
    table()->setFilters(orderListFilters());
    setShows(DataKind::InquiryOrders);
    reload();
}

QList<QVariantList> InquiryOrderViewModel::rowsOf(const Resp& resp) {
    orders_ = readCompleteList<InquiryOrderRespondEntity>(resp.result);
    const bool remote = remoteSupported_();
    QList<QVariantList> rows;
    rows.reserve(orders_.size());
    for (const InquiryOrderRespondEntity& order : orders_) {
        const std::optional<OrderBadge> state = orderStateBadge(order.state);
        QVariantList badges;
        for (const OrderBadge& badge : serviceBadges(order, remote))
            badges.append(badge.toVariant());
        const QString account = accountText(order.userName, order.userId);
        const QString step = QString::number(order.step);
        const QString stateText = state ? state->text : QString();
        rows.append({order.id, order.patientName, account, step, stateText,
                     state ? state->color : QString(), badges, orderNumberOf(order),
                     orderDateOf(order), hospitalOf(order),
                     rowSearchValue({order.patientName, account, stateText, badgeTexts(badges)},
                                    orderSearchFields(order))});
    }
    return rows;
}

void InquiryOrderViewModel::openDetails(const QString& rowKey) {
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
    emit detailsRequested(details_);
}

}  // namespace agent
