// What a row of the agency order list shows of an order: the account cell,
// the step, the state badge and one badge per service the order passed.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "entity/agent_order_respond_v2_entity.h"
#include "json/lazy_json.h"
#include "order/order_badge.h"
#include "page/record_texts.h"

namespace agent {

// userName, or the first five characters of userId followed by "***" (a
// shorter userId is shown whole).
QString accountText(const QString& userName, const QString& userId);

// None for a state without a badge.
std::optional<OrderBadge> orderStateBadge(qint64 state);

// The service badges of an agency or inquiry order (both families have the
// fields these read), in display order. `remoteSupported`: whether orders of
// the kind have remote service. The first badge reads "代办服务" for both.
template <class Order>
QList<OrderBadge> serviceBadges(const Order& order, bool remoteSupported) {
    using namespace badge_color;
    QList<OrderBadge> badges;
    const qint64 step = order.step;
    if (step > 0)
        badges.append(
            {QStringLiteral("代办服务") + paymentSuffix(paymentValue(order.basicPaymentState)),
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
        badges.append(
            {QStringLiteral("问诊时长") + paymentSuffix(paymentValue(order.inquiryPaymentState)),
             kPink});
    return badges;
}

inline QList<OrderBadge> agentServiceBadges(const AgentOrderRespondV2Entity& order,
                                            bool remoteSupported) {
    return serviceBadges(order, remoteSupported);
}

// The rows of an agency order list (the roles of orderListRoles) and the
// orders they show, as texts.
struct AgentOrderRows {
    QList<QVariantList> rows;
    RecordTexts records;
    // Where the orders still running (state 0) are among them.
    QList<qsizetype> running;
};

// The rows of an agency order list result; throws DecodeError for a result
// that is no list. Orders that cannot be read are left out and reported.
AgentOrderRows agentOrderRowsOf(const LazyJson& result, bool remoteSupported);

}  // namespace agent
