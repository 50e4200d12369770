// What a row of the agency order list shows of an order: the account cell,
// the step, the state badge and one badge per service the order passed.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "entity/agent_order_respond_v2_entity.h"
#include "order/order_badge.h"

namespace agent {

// userName, or the first five characters of userId followed by "***" (a
// shorter userId is shown whole).
QString accountText(const QString& userName, const QString& userId);

// None for a state without a badge.
std::optional<OrderBadge> orderStateBadge(qint64 state);

// In display order. `remoteSupported`: whether agency orders have remote service.
QList<OrderBadge> agentServiceBadges(const AgentOrderRespondV2Entity& order, bool remoteSupported);

}  // namespace agent
