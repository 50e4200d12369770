/*
 * Lists inquiry or consultation orders as plain rows of id, title and subtitle. The kind given at
 * construction is fixed and selects the empty-list text, the note, the request and the way the
 * reply is read. fetch and rowsOf must branch on it alike, since each reply is decoded as the
 * record type of its own request.
 */
#include "order/order_summary_list_view_model.h"

#include <QStringList>

#include "entity/consult_order_respond_entity.h"
#include "entity/inquiry_order_respond_entity.h"
#include "page/complete_entity.h"

namespace agent {

OrderSummaryListViewModel::OrderSummaryListViewModel(Kind kind, QObject* parent)
    : ListPageViewModel({"orderId", "title", "subtitle"},
                        kind == Kind::Inquiry ? QStringLiteral("暂无问诊订单")
                                              : QStringLiteral("暂无咨询订单"),
                        parent),
      kind_(kind) {
    // Runs after kind_ is set, because fetch reads it to choose the request.
    reload();
}

QString OrderSummaryListViewModel::note() const {
    return kind_ == Kind::Inquiry ? QStringLiteral("问诊订单的进度与详情尚未提供，此处仅列出订单")
                                  : QStringLiteral("咨询订单的有效期与购买记录尚未提供，此处仅列出订单");
}

Pending<Resp> OrderSummaryListViewModel::fetch() {
    return kind_ == Kind::Inquiry ? client_.inquiryOrder() : client_.consultOrder();
}

QList<QVariantList> OrderSummaryListViewModel::rowsOf(const Resp& resp) {
    QList<QVariantList> rows;
    if (kind_ == Kind::Inquiry) {
        for (const InquiryOrderRespondEntity& order :
             readCompleteList<InquiryOrderRespondEntity>(resp.result)) {
            // An order without its basic part is still listed, with nothing after "订单编号:".
            const QString number = order.basicOrderInfo ? order.basicOrderInfo->orderNumber : QString();
            rows.append({order.id, QStringLiteral("问诊-就诊人:") + order.patientName,
                         QStringLiteral("订单编号:") + number + QStringLiteral("  当前进度:") +
                             QString::number(order.step)});
        }
    } else {
        for (const ConsultOrderRespondEntity& order :
             readCompleteList<ConsultOrderRespondEntity>(resp.result)) {
            // One consultation order can hold several order numbers; two of them, A and B, are
            // shown as "A、B".
            QStringList numbers;
            for (const ConsultOrderRespondOrderInfo& info : *order.orderInfo) numbers.append(*info.orderNumber);
            rows.append({*order.id, QStringLiteral("咨询服务-就诊人:") + *order.patientName,
                         QStringLiteral("订单编号:") + numbers.join(QStringLiteral("、"))});
        }
    }
    return rows;
}

}  // namespace agent
