/*
 * Loads the inquiry orders, keeps them beside the table rows made from them, and opens a detail
 * dialog from the kept record whose key the row gives. A dialog that closes with true marks the
 * change and reloads the list.
 */
#include "order/inquiry_order_view_model.h"

#include "home/dashboard_feed.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_rows.h"
#include "order/order_list_table.h"
#include "page/complete_entity.h"

namespace agent {

InquiryOrderViewModel::InquiryOrderViewModel(QObject* parent, std::function<bool()> remoteSupported)
    : ListPageViewModel(orderListRoles(), QStringLiteral("暂无问诊订单"), parent),
      remoteSupported_(remoteSupported ? std::move(remoteSupported) : &inquiryRemoteSupported) {
    setUpOrderListTable(*table());
    setShows(DataKind::InquiryOrders);
    reload();
}

QList<QVariantList> InquiryOrderViewModel::rowsOf(const Resp& resp) {
    // Stored before the rows are built, so that openDetailsOf can find the record behind each row.
    orders_ = readCompleteList<InquiryOrderRespondEntity>(resp.result);
    publishListFacts(orders_);
    // Asked once per load, so all rows of one list agree.
    const bool remote = remoteSupported_();
    QList<QVariantList> rows;
    rows.reserve(orders_.size());
    for (const InquiryOrderRespondEntity& order : orders_) rows.append(orderListRow(order, remote));
    return rows;
}

void InquiryOrderViewModel::openDetailsOf(const QString& rowKey, bool atAction) {
    const InquiryOrderRespondEntity* order = recordOf(orders_, rowKey);
    if (!order) return;
    // One dialog at a time, as in the agency order list.
    if (details_) {
        // Emits closed(false), which the handler below ignores, so replacing a dialog causes no
        // reload.
        details_->dismiss();
        details_->deleteLater();
    }
    details_ = new InquiryOrderInfoViewModel(*order, remoteSupported_(), this);
    connect(details_, &InquiryOrderInfoViewModel::closed, this, [this](bool accepted) {
        if (!accepted) return;
        changedHere();
        reload();
    });
    // The page is chosen before the signal, so the dialog already opens on it.
    if (atAction) details_->showActionPage();
    emit detailsRequested(details_);
}

}  // namespace agent
