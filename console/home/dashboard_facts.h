// What the home page's dashboard tells of each list it sums up: how many of
// each thing there are, and which running orders wait for the staff, with
// what and since when.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "entity/agent_goods_respond_entity.h"
#include "entity/agent_order_respond_v2_entity.h"
#include "entity/consult_order_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "entity/inquiry_order_respond_entity.h"
#include "entity/notice_info_respond_entity.h"
#include "home/dashboard_feed.h"

namespace agent {

// State 0: the order is running (not completed, cancelled, closed or refunded).
inline constexpr qint64 kRunningOrder = 0;

// The agency order waits for its inquiry period at the documents step (4)
// once the documents are in (not by post, or posted with their number), and
// for the express number of the documents going back at the return step (6).
std::optional<QString> agentOrderWaitsFor(const AgentOrderRespondV2Entity& order);
// The inquiry order waits for its first question at the question step (3
// with remote service, else 2) and for a question again at step 4, while the
// patient has none to answer (-1); for its inquiry period at step 4 once the
// patient confirmed the question (1); and for its result at step 5 once the
// inquiry period is paid (2) or needs no payment (3). The same places offer
// the actions on the order's pages.
std::optional<QString> inquiryOrderWaitsFor(const InquiryOrderRespondEntity& order,
                                            bool remoteSupported);

// The newest of the order's time stamps (its parts' order dates, and an
// inquiry order's question and result times); invalid when it has none.
QDateTime agentOrderMovedAt(const AgentOrderRespondV2Entity& order);
QDateTime inquiryOrderMovedAt(const InquiryOrderRespondEntity& order);

// A time as the back end writes it ("yyyy-MM-dd HH:mm:ss", or to the
// minute, or a day), local time; invalid for anything else.
QDateTime backendTime(const QString& text);

// Hospitals: all; goods and notices: those switched on; agency and inquiry
// orders: the running ones, with those that wait; consultation orders: all.
ListFacts factsOf(const QList<HospitalResponseEntity>& hospitals);
ListFacts factsOf(const QList<AgentGoodsRespondEntity>& goods);
ListFacts factsOf(const QList<NoticeInfoRespondEntity>& notices);
ListFacts factsOf(const QList<AgentOrderRespondV2Entity>& orders);
// An inquiry order that waits for one thing with remote service and another
// (or nothing) without is told once for each.
ListFacts factsOf(const QList<InquiryOrderRespondEntity>& orders);
ListFacts factsOf(const QList<ConsultOrderRespondEntity>& orders);

// How long an order has waited at `now`, as its row says it.
QString waitedText(const QDateTime& since, const QDateTime& now);

}  // namespace agent
