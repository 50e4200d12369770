// The rows and the table of the agency and inquiry order lists, which show
// both families alike: the row's cells and badges, what an order can be found
// by (each field under the label its detail pages give it), the wide cells
// (order number, order date, hospital) a row shows where the window has
// room, the columns and the filters. Both families carry these fields under
// the same names; the ones only one of them has are read where they exist.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "order/agent_order_rows.h"
#include "page/list_table.h"
#include "page/row_matcher.h"
#include "page/row_search_text.h"

namespace agent {

// By step, state, service badge and a range of order days.
inline QList<ListFilter> orderListFilters() {
    return {{"step", QStringLiteral("当前进度")},
            {"stateText", QStringLiteral("订单状态")},
            {"badges", QStringLiteral("服务")},
            {"orderDate", QStringLiteral("下单日期"), ListFilter::Kind::DateRange}};
}

template <class Order>
QString orderNumberOf(const Order& order) {
    return order.basicOrderInfo ? order.basicOrderInfo->orderNumber : QString();
}

template <class Order>
QString orderDateOf(const Order& order) {
    return order.basicOrderInfo ? order.basicOrderInfo->orderDate : QString();
}

template <class Order>
QString hospitalOf(const Order& order) {
    if (!order.basicOrderInfo) return {};
    const auto& basic = *order.basicOrderInfo;
    if (basic.hospitalArea.isEmpty()) return basic.hospitalName;
    return basic.hospitalName + u'(' + basic.hospitalArea + u')';
}

template <class Order>
QList<HiddenField> orderSearchFields(const Order& order) {
    QList<HiddenField> fields;
    const auto add = [&fields](const char* label, const QString& text) {
        fields.append({QString::fromUtf8(label), text});
    };
    if (order.basicOrderInfo) {
        const auto& basic = *order.basicOrderInfo;
        add("订单编号:", basic.orderNumber);
        add("下单时间:", basic.orderDate);
        add("就诊医院:", hospitalOf(order));
        if constexpr (requires { basic.departmentName; }) {
            add("就诊科室:", basic.departmentName);
            add("就诊医生:", basic.doctorName);
            add("推荐科室:", basic.recommendDepartmentName);
            add("推荐医生:", basic.recommendDoctorName);
        }
        add("就诊日期:", basic.processDate);
        add("确诊疾病:", basic.disease);
        add("需求描述:", basic.description);
    }
    if (order.registrationOrderInfo) {
        add("订单编号:", order.registrationOrderInfo->orderNumber);
        add("就诊科室:", order.registrationOrderInfo->departmentName);
        add("就诊医生:", order.registrationOrderInfo->doctor);
    }
    if (order.appendRegisteredOrderInfo) {
        add("订单编号:", order.appendRegisteredOrderInfo->orderNumber);
        add("就诊医生:", order.appendRegisteredOrderInfo->doctor);
    }
    if (order.remoteServiceOrderInfo) add("订单编号:", order.remoteServiceOrderInfo->orderNumber);
    if (order.duration) add("订单编号:", order.duration->orderNumber);
    if constexpr (requires { order.resources; }) {
        if (order.resources) add("快递单号:", order.resources->expressNumber);
    }
    if constexpr (requires { order.trackBack; }) {
        if (order.trackBack) add("快递单号:", order.trackBack->expressNumber);
    }
    return fields;
}

// The roles of an order list's rows, the order's id first.
inline QList<QByteArray> orderListRoles() {
    return {"orderId", "patientName", "account",   "step",     "stateText", "stateColor",
            "badges",  "orderNumber", "orderDate", "hospital", "searchText"};
}

// The columns, headed as the list's captions, and the filters.
inline void setUpOrderListTable(ListTable& table) {
    table.setColumns({{"patientName", QStringLiteral("就诊人姓名"), true},
                      {"account", QStringLiteral("所属用户")},
                      {"step", QStringLiteral("当前进度"), true},
                      {"stateText", QStringLiteral("订单状态")},
                      {"orderNumber", QStringLiteral("订单编号"), true},
                      {"orderDate", QStringLiteral("下单时间"), true},
                      {"hospital", QStringLiteral("就诊医院"), true}});
    // A spreadsheet of orders also wants the services each went through.
    table.setExportColumns({{"patientName", QStringLiteral("就诊人姓名")},
                            {"account", QStringLiteral("所属用户")},
                            {"step", QStringLiteral("当前进度")},
                            {"stateText", QStringLiteral("订单状态")},
                            {"orderNumber", QStringLiteral("订单编号")},
                            {"orderDate", QStringLiteral("下单时间")},
                            {"hospital", QStringLiteral("就诊医院")},
                            {"badges", QStringLiteral("服务")}});
    table.setFilters(orderListFilters());
}

// The row of an order, in the roles' order. `remoteSupported`: whether
// orders of its kind have remote service.
template <class Order>
QVariantList orderListRow(const Order& order, bool remoteSupported) {
    const std::optional<OrderBadge> state = orderStateBadge(order.state);
    QVariantList badges;
    for (const OrderBadge& badge : serviceBadges(order, remoteSupported))
        badges.append(badge.toVariant());
    const QString account = accountText(order.userName, order.userId);
    const QString stateText = state ? state->text : QString();
    return {order.id,
            order.patientName,
            account,
            QString::number(order.step),
            stateText,
            state ? state->color : QString(),
            badges,
            orderNumberOf(order),
            orderDateOf(order),
            hospitalOf(order),
            rowSearchValue({order.patientName, account, stateText, itemTextsOf(badges).join(u' ')},
                           orderSearchFields(order))};
}

}  // namespace agent
