#include "order/agent_order_rows.h"

namespace agent {

QString paymentSuffix(qint64 value) {
    if (value == 1) return QStringLiteral("(待支付)");
    if (value == 2) return QStringLiteral("(已支付)");
    return {};
}

QString accountText(const QString& userName, const QString& userId) {
    if (!userName.isEmpty()) return userName;
    return userId.left(5) + QStringLiteral("***");
}

std::optional<OrderBadge> orderStateBadge(qint64 state) {
    using namespace badge_color;
    switch (state) {
    case 0: return OrderBadge{QStringLiteral("订单进行中"), kOrangeAccent};
    case 1: return OrderBadge{QStringLiteral("订单已完成"), kGreenAccent};
    case 2: return OrderBadge{QStringLiteral("订单已取消"), kGrey};
    case 3: return OrderBadge{QStringLiteral("订单已关闭"), kGrey};
    case 4: return OrderBadge{QStringLiteral("订单已退款"), kRedAccent};
    default: return std::nullopt;
    }
}

QList<OrderBadge> agentServiceBadges(const AgentOrderRespondV2Entity& order, bool remoteSupported) {
    using namespace badge_color;
    QList<OrderBadge> badges;
    const qint64 step = order.step;
    if (step > 0)
        badges.append({QStringLiteral("代办服务") + paymentSuffix(paymentValue(order.basicPaymentState)),
                       kPurple});
    if (step > 1) {
        badges.append({QStringLiteral("挂号信息"), kGreen});
        if (order.appendNeeded == -1) badges.append({QStringLiteral("无需加号"), kOrange});
        if (order.appendNeeded == 1)
            badges.append({QStringLiteral("加号服务") +
                               paymentSuffix(paymentValue(order.registrationPaymentState)),
                           kOrange});
    }
    if (remoteSupported && step > 2) {
        if (order.remoteServiceNeeded == -1)
            badges.append({QStringLiteral("无需远程"), kIndigoAccent});
        if (order.remoteServiceNeeded == 1)
            badges.append({QStringLiteral("远程服务") +
                               paymentSuffix(paymentValue(order.remoteServicePaymentState)),
                           kIndigoAccent});
    }
    if (step > 4)
        badges.append({QStringLiteral("问诊时长") + paymentSuffix(paymentValue(order.inquiryPaymentState)),
                       kPink});
    return badges;
}

}  // namespace agent
