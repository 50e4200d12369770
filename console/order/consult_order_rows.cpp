/*
 * Turns a consultation order into display texts: a validity badge, a card per purchase and the
 * documents as text. The functions keep no state and read the order's fields by dereferencing
 * them, so callers must pass entities whose fields are filled.
 */
#include "order/consult_order_rows.h"

#include "json/text_form.h"

namespace agent {

namespace {
const QString kNoValidityDate = QStringLiteral("1970-01-01");
const QString kRed = QStringLiteral("#F44336");
}  // namespace

// The order of the tests matters: step 4 wins over the placeholder date, so an expired order
// without a period still says expired. Only the last case reads remaining.
OrderBadge consultValidityBadge(const ConsultOrderRespondEntity& order) {
    if (*order.step == 4) return {QStringLiteral("已过期"), badge_color::kOrange};
    if (*order.start == kNoValidityDate || *order.end == kNoValidityDate)
        return {QStringLiteral("未生效或已失效"), kRed};
    return {QStringLiteral("于") + *order.end + QStringLiteral("到期 (剩余") + *order.remaining +
                QStringLiteral("天)"),
            badge_color::kGreenAccent};
}

ConsultPurchaseCard consultPurchaseCard(const ConsultOrderRespondOrderInfo& info) {
    ConsultPurchaseCard card;
    card.title = QStringLiteral("订单状态:") + *info.paymentState->name +
                 QStringLiteral("\n订单编号:") + *info.orderNumber + QStringLiteral("\n下单时间:") +
                 *info.orderDate + QLatin1Char('\n') + QString(38, QLatin1Char(' '));
    card.text = QStringLiteral("收费:") + *info.feeText + QStringLiteral("\n单价:") + *info.price +
                QLatin1Char('\n');
    // Only payment value 2 shows the start and end days along with the length; any other value
    // shows the length alone.
    if (*info.paymentState->value == 2)
        card.text += QStringLiteral("生效时间:") + *info.start + QLatin1Char('-') + *info.end +
                     QStringLiteral(",有效时长:") + *info.remaining + QStringLiteral("天");
    else
        card.text += QStringLiteral("有效时长:") + *info.remaining + QStringLiteral("天");
    card.orderNumber = *info.orderNumber;
    return card;
}

QStringList consultDocumentTexts(const ConsultOrderRespondEntity& order) {
    QStringList texts;
    for (const Json& element : *order.resources) {
        const TextForm text(element);
        // fromUtf8 copies the bytes, so the texts outlive the TextForm, which ends with each pass
        // of the loop.
        texts.append(
            QString::fromUtf8(text.view().data(), static_cast<qsizetype>(text.view().size())));
    }
    return texts;
}

QStringList consultDocumentCardTexts(const ConsultOrderRespondEntity& order) {
    QStringList cards = consultDocumentTexts(order);
    // A document whose text is "a" becomes "a", a line break and "a" again.
    for (QString& text : cards) text = text + QLatin1Char('\n') + text;
    return cards;
}

}  // namespace agent
