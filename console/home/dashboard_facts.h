// What the home page's dashboard tells, worked out from the lists the pages
// loaded: how many of each thing there are, and which running orders wait
// for the staff, with what.
#pragma once

#include <QList>
#include <QString>

#include "entity/agent_order_respond_v2_entity.h"
#include "entity/inquiry_order_respond_entity.h"

namespace agent {

enum class OrderKind { Agent = 0, Inquiry = 1, Consult = 2 };

// A running order the staff have to act on.
struct WaitingOrder {
    OrderKind kind = OrderKind::Agent;
    QString id;
    QString patientName;
    qint64 step = 0;
    QString waitsFor;  // what the staff have to add, as the dashboard says it
};

// State 0: the order is running (not completed, cancelled, closed or refunded).
inline constexpr qint64 kRunningOrder = 0;

// The agency order waits for its inquiry period at the documents step (4)
// once the documents are in (not by post, or posted with their number), and
// for the express number of the documents going back at the return step (6).
std::optional<QString> agentOrderWaitsFor(const AgentOrderRespondV2Entity& order);
// The inquiry order waits for its question at step 4 while the patient has
// none to answer (-1), and for its result at step 5 once the inquiry period
// is paid (2) or needs no payment (3).
std::optional<QString> inquiryOrderWaitsFor(const InquiryOrderRespondEntity& order);

// The waiting orders of both lists, agency orders first, each in list order.
QList<WaitingOrder> waitingOrders(const QList<AgentOrderRespondV2Entity>& agentOrders,
                                  const QList<InquiryOrderRespondEntity>& inquiryOrders);

}  // namespace agent
