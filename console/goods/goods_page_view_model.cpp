/*
 * Shows the goods of one type code as table rows and carries out the actions on them. An answer to
 * fetch() reaches rowsOf(), which keeps the records in goods_ and turns them into rows. The row
 * actions later find their record in goods_ by row key and send the change through goodsMixin_,
 * with a reload to follow. Creating and editing share one form, which openForm() hands out by
 * signal.
 */
#include "goods/goods_page_view_model.h"

#include <QColor>
#include <QPointer>

#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_kinds.h"
#include "home/dashboard_feed.h"
#include "page/complete_entity.h"
#include "page/page_actions.h"

namespace agent {

GoodsPageViewModel::GoodsPageViewModel(int type, QObject* parent)
    : ListPageViewModel(
          {"goodsId", "title", "subtitle", "badgeText", "badgeColor", "enable", "deleteQuestion"},
          QStringLiteral("还没有服务"), parent),
      type_(type) {
    // The subtitle starts with the unit fee, so it sorts by fee.
    table()->setColumns({{"title", QStringLiteral("名称"), true},
                         {"subtitle", QStringLiteral("单价"), true},
                         {"badgeText", QStringLiteral("类型")}});
    QList<ListFilter> filters{onOffFilter("enable", QStringLiteral("上架状态"),
                                          QStringLiteral("已上架"), QStringLiteral("已下架"))};
    // On a tab of one kind the badges are empty, so a filter by kind would have nothing to tell
    // apart.
    if (type_ == kAllGoodsKinds) filters.append({"badgeText", QStringLiteral("类型")});
    table()->setFilters(std::move(filters));
    table()->setMemoryKey(QStringLiteral("goods/%1").arg(type_));
    setShows(goodsKinds(type_));
    // All members are built by now, and a virtual call to fetch() from here resolves to this
    // class's override.
    reload();
}

QString GoodsPageViewModel::addTooltip() const {
    return QStringLiteral("添加") + goodsFullName(type_);
}

QList<QVariantList> GoodsPageViewModel::rowsOf(const Resp& resp) {
    goods_ = readCompleteList<AgentGoodsRespondEntity>(resp.result);
    // The dashboard counts goods of every kind, so a tab of one kind must not replace that count
    // with its own.
    if (type_ == kAllGoodsKinds) publishListFacts(goods_);
    QList<QVariantList> rows;
    rows.reserve(goods_.size());
    for (const AgentGoodsRespondEntity& goods : goods_) {
        // Badges only where kinds are mixed.
        const int kind = static_cast<int>(*goods.type);
        const QString badge = type_ == kAllGoodsKinds ? goodsFullName(kind) : QString();
        // A fee text of 50 with discounts 90 and 80 gives "单价：￥50 首次折扣:90% 再次购买折扣:80%".
        const QString subtitle = QStringLiteral("单价：￥") + *goods.feeText +
                                 QStringLiteral(" 首次折扣:") + QString::number(*goods.discount) +
                                 QStringLiteral("% 再次购买折扣:") +
                                 QString::number(*goods.secondaryDiscount) + QStringLiteral("%");
        // The values must stand in the order of the role names given to the base class in the
        // constructor. The optionals are dereferenced unchecked, so each record has to be
        // complete.
        rows.append({*goods.id, *goods.goodsName, subtitle, badge, goodsBadgeColor(kind),
                     *goods.enable,
                     QStringLiteral("是否删除") + *goods.goodsName + QStringLiteral("服务？")});
    }
    return rows;
}

void GoodsPageViewModel::openForm(std::optional<AgentGoodsRespondEntity> goods) {
    emit formRequested(new CreateOrEditAgentServiceViewModel(
        std::move(goods), type_, GoodsMixin::submitThrough(client_),
        // A failed save reloads too: the back end may have changed meanwhile.
        reloadAfterSubmit(AfterRefusal::Reload), this));
}

void GoodsPageViewModel::openCreateForm() {
    // Without a single kind (type 0) there is no type code to create the item with, so the call
    // does nothing.
    if (canAdd()) openForm(std::nullopt);
}

void GoodsPageViewModel::openEditForm(const QString& rowKey) {
    // The form gets a copy of the record, so a reload that replaces goods_ does not touch what is
    // being edited. An unknown key opens nothing.
    if (const AgentGoodsRespondEntity* goods = recordOf(goods_, rowKey)) openForm(*goods);
}

void GoodsPageViewModel::setEnabled(const QString& rowKey, bool enable) {
    const AgentGoodsRespondEntity* goods = recordOf(goods_, rowKey);
    if (!goods) return;
    reloadAfterSwitch(this, rowKey, [&] { return goodsMixin_.goodsDisable(*goods->id, enable); });
}

void GoodsPageViewModel::deleteGoods(const QString& rowKey) {
    const AgentGoodsRespondEntity* goods = recordOf(goods_, rowKey);
    if (!goods) return;
    reloadAfterChange(this, rowKey, [&] { return goodsMixin_.deleteGoods(*goods->id); },
                      {.success = QString(), .failure = operationFailedText()});
}

}  // namespace agent
