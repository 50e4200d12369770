/*
 * Decides from an order's state, step and details whether the staff must act, and returns the text
 * to show or nothing. waitingOrders runs these checks over both lists and keeps the orders that
 * gave a text.
 */
#include "home/dashboard_facts.h"

namespace agent {

std::optional<QString> agentOrderWaitsFor(const AgentOrderRespondV2Entity& order) {
    if (order.state != kRunningOrder) return std::nullopt;
    if (order.step == 4 && !order.duration) {
        // Missing resources count as documents being in. Posted documents with an empty express
        // number make this false, and the order is then not reported at step 4.
        const bool documentsIn = !order.resources || !order.resources->sendByPost ||
                                 !order.resources->expressNumber.isEmpty();
        if (documentsIn) return QStringLiteral("待添加问诊时长");
    }
    if (order.step == 6 && order.trackBack && order.trackBack->trackBack == 1 &&
        order.trackBack->expressNumber.isEmpty())
        return QStringLiteral("待添加寄回快递单号");
    return std::nullopt;
}

std::optional<QString> inquiryOrderWaitsFor(const InquiryOrderRespondEntity& order) {
    if (order.state != kRunningOrder) return std::nullopt;
    if (order.step == 4 && order.consultationState == -1) return QStringLiteral("待填写问诊问题");
    // A missing payment state reads as 0, which is neither 2 nor 3, so such an order at step 5 is
    // not reported.
    const qint64 paid = order.inquiryPaymentState ? order.inquiryPaymentState->value : 0;
    if (order.step == 5 && (paid == 2 || paid == 3)) return QStringLiteral("待填写问诊结果");
    return std::nullopt;
}

QList<WaitingOrder> waitingOrders(const QList<AgentOrderRespondV2Entity>& agentOrders,
                                  const QList<InquiryOrderRespondEntity>& inquiryOrders) {
    QList<WaitingOrder> waiting;
    // The optional is tested by the condition itself, so an order without a text adds no entry.
    for (const AgentOrderRespondV2Entity& order : agentOrders)
        if (std::optional<QString> what = agentOrderWaitsFor(order))
            waiting.append({OrderKind::Agent, order.id, order.patientName, order.step, *what});
    for (const InquiryOrderRespondEntity& order : inquiryOrders)
        if (std::optional<QString> what = inquiryOrderWaitsFor(order))
            waiting.append({OrderKind::Inquiry, order.id, order.patientName, order.step, *what});
    return waiting;
}

}  // namespace agent
