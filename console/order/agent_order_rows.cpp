#include "order/agent_order_rows.h"

#include "order/order_list_table.h"
#include "page/shared_texts.h"
#include "page/shown_records.h"

namespace agent {

QString paymentSuffix(qint64 value) {
    if (value == 1) return QStringLiteral("(待支付)");
    if (value == 2) return QStringLiteral("(已支付)");
    // Other values add nothing, so the service's name stands alone in its badge.
    return {};
}

QString accountText(const QString& userName, const QString& userId) {
    if (!userName.isEmpty()) return userName;
    // "abcdefgh" becomes "abcde***"; an empty id leaves just "***".
    return userId.left(5) + QStringLiteral("***");
}

std::optional<OrderBadge> orderStateBadge(qint64 state) {
    using namespace badge_color;
    switch (state) {
        case 0:
            return OrderBadge{QStringLiteral("订单进行中"), kOrangeAccent};
        case 1:
            return OrderBadge{QStringLiteral("订单已完成"), kGreenAccent};
        case 2:
            return OrderBadge{QStringLiteral("订单已取消"), kGrey};
        case 3:
            return OrderBadge{QStringLiteral("订单已关闭"), kGrey};
        case 4:
            return OrderBadge{QStringLiteral("订单已退款"), kRedAccent};
        default:
            return std::nullopt;
    }
}

AgentOrderRows agentOrderRowsOf(const LazyJson& result, bool remoteSupported) {
    AgentOrderRows made;
    SharedTexts shared;
    // A row shows, and its search text holds, nearly every field: the order
    // is read whole for it, and kept as its text.
    readShownList<AgentOrderRespondV2Entity, AgentOrderRespondV2Entity>(
        result, made.records, [&](const AgentOrderRespondV2Entity& order) {
            const std::optional<OrderBadge> state = orderStateBadge(order.state);
            const QList<OrderBadge> badges = serviceBadges(order, remoteSupported);
            QString badgesKey;
            for (const OrderBadge& badge : badges) badgesKey += badge.text + badge.color;
            const QVariant badgeList = shared.valueOf(badgesKey, [&] {
                QVariantList list;
                for (const OrderBadge& badge : badges) list.append(badge.toVariant());
                return QVariant(list);
            });
            if (order.state == 0) made.running.append(made.rows.size());
            const QString account = shared(accountText(order.userName, order.userId));
            const QString stateText = state ? state->text : QString();
            made.rows.append({order.id, shared(order.patientName), account,
                              shared(QString::number(order.step)), stateText,
                              state ? state->color : QString(), badgeList, orderNumberOf(order),
                              shared(orderDateOf(order)), shared(hospitalOf(order)),
                              rowSearchValue({order.patientName, account, stateText,
                                              itemTextsOf(badgeList.toList()).join(u' ')},
                                             orderSearchFields(order))});
        });
    return made;
}

}  // namespace agent
