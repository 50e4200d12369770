/*
 * Fills the consultation order list: each answer is read into entities, their facts are published
 * for the dashboard, and each order becomes one row of texts, document cards and purchase maps.
 * The texts come from the helpers in consult_order_rows, and the one action offered is copying an
 * order number.
 */
#include "order/consultation_service_view_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

#include "home/dashboard_feed.h"
#include "order/consult_order_rows.h"
#include "page/complete_entity.h"
#include "page/row_search_text.h"
#include "ui/snack_bar_service.h"

namespace agent {

// The role names and the values appended in rowsOf are matched by position, so adding or moving
// one means changing both in the same way.
ConsultationServiceViewModel::ConsultationServiceViewModel(QObject* parent)
    : ListPageViewModel({"orderId", "title", "badgeText", "badgeColor", "diseaseTitle",
                         "diseaseText", "documents", "purchases", "searchText"},
                        QStringLiteral("暂无咨询订单"), parent) {
    setShows(DataKind::ConsultOrders);
    reload();
}

QList<QVariantList> ConsultationServiceViewModel::rowsOf(const Resp& resp) {
    const QList<ConsultOrderRespondEntity> orders =
        readCompleteList<ConsultOrderRespondEntity>(resp.result);
    publishListFacts(orders);
    QList<QVariantList> rows;
    rows.reserve(orders.size());
    for (const ConsultOrderRespondEntity& order : orders) {
        const OrderBadge badge = consultValidityBadge(order);
        QVariantList purchases;
        // The order numbers are handed to rowSearchValue apart from the visible texts, each with
        // its label. An order with three purchases contributes three numbers, and one without
        // purchases an empty list.
        QList<HiddenField> numbers;
        for (const ConsultOrderRespondOrderInfo& info : *order.orderInfo) {
            numbers.append({QStringLiteral("订单编号:"), *info.orderNumber});
            const ConsultPurchaseCard card = consultPurchaseCard(info);
            purchases.append(QVariantMap{
                {"title", card.title}, {"text", card.text}, {"orderNumber", card.orderNumber}});
        }
        const QString title = QStringLiteral("咨询服务-就诊人:") + *order.patientName;
        const QString disease = QStringLiteral("确诊疾病:") + *order.disease;
        const QString description = QStringLiteral("需求描述:") + *order.description;
        rows.append({*order.id, title, badge.text, badge.color, disease, description,
                     consultDocumentCardTexts(order), purchases,
                     rowSearchValue({title, badge.text, disease, description}, numbers)});
    }
    return rows;
}

void ConsultationServiceViewModel::copyOrderNumber(const QString& number) {
    // Qt can return no clipboard, for instance while the application is shutting down, so the
    // pointer is tested before use.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(number);
    SnackBarService::instance().show(QStringLiteral("订单编号已复制"), 4000);
}

}  // namespace agent
