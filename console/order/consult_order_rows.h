// What a row of the consultation order list shows: the validity badge, the
// illness and need, the submitted documents as text and one card per
// purchase with its payment state.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "entity/consult_order_respond_entity.h"
#include "order/order_badge.h"

namespace agent {

// Step 4 is expired; "1970-01-01" as start or end means no validity period.
OrderBadge consultValidityBadge(const ConsultOrderRespondEntity& order);

struct ConsultPurchaseCard {
    QString title;  // payment state, order number, order date
    QString text;   // fee, price and the validity
    QString orderNumber;
};

ConsultPurchaseCard consultPurchaseCard(const ConsultOrderRespondOrderInfo& info);

// The text form of each submitted document, in list order.
QStringList consultDocumentTexts(const ConsultOrderRespondEntity& order);
// What each document's card says: its text form on both of its lines.
QStringList consultDocumentCardTexts(const ConsultOrderRespondEntity& order);

}  // namespace agent
