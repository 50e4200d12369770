/*
 * The answer to fetch() reaches rowsOf(), which keeps the records in packages_ and returns the
 * table's rows. Edit, switch and delete look their record up there by row key and do nothing when
 * it is not found. Create and edit share one form, told apart by whether a package is handed in.
 */
#include "consult/consult_goods_page_view_model.h"

#include <QPointer>

#include "consult/create_or_edit_consult_view_model.h"
#include "page/complete_entity.h"
#include "page/page_actions.h"

namespace agent {

ConsultGoodsPageViewModel::ConsultGoodsPageViewModel(QObject* parent)
    : ListPageViewModel({"goodsId", "title", "subtitle", "enable", "deleteQuestion"},
                        QStringLiteral("还没有咨询服务"), parent) {
    table()->setColumns(
        {{"title", QStringLiteral("名称"), true}, {"subtitle", QStringLiteral("费用"), true}});
    table()->setFilters({onOffFilter("enable", QStringLiteral("上架状态"), QStringLiteral("已上架"),
                                     QStringLiteral("已下架"))});
    setShows(DataKind::ConsultPackages);
    // Called here because in the base constructor the overrides of fetch() and rowsOf() would not
    // be in effect yet.
    reload();
}

QList<QVariantList> ConsultGoodsPageViewModel::rowsOf(const Resp& resp) {
    // Every field has a default, so every record reads.
    packages_ = readCompleteList<ConsultGoodsRespondEntity>(resp.result);
    QList<QVariantList> rows;
    rows.reserve(packages_.size());
    for (const ConsultGoodsRespondEntity& goods : packages_) {
        const QString subtitle =
            QStringLiteral("服务时长：") + QString::number(goods.durationOfDay) +
            QStringLiteral("天 单价：￥") + goods.feeText + QStringLiteral(" 首次折扣:") +
            QString::number(goods.discount) + QStringLiteral("% 再次购买折扣:") +
            QString::number(goods.secondaryDiscount) + QStringLiteral("%");
        // The values follow the order of the role names given to the base in the constructor;
        // change both together.
        rows.append({goods.id, goods.goodsName, subtitle, goods.enabled,
                     QStringLiteral("是否删除") + goods.goodsName + QStringLiteral("服务？")});
    }
    return rows;
}

void ConsultGoodsPageViewModel::openForm(std::optional<ConsultGoodsRespondEntity> goods) {
    // submitThrough() captures a copy of the client, so the form's commit holds no reference to
    // client_.
    emit formRequested(new CreateOrEditConsultViewModel(
        std::move(goods), ConsultGoodsMixin::submitThrough(client_),
        reloadAfterSubmit(AfterRefusal::Reload), this));
}

void ConsultGoodsPageViewModel::openCreateForm() {
    openForm(std::nullopt);
}

void ConsultGoodsPageViewModel::openEditForm(const QString& rowKey) {
    // openForm() takes its package by value, so the form keeps its data when a reload replaces
    // packages_.
    if (const ConsultGoodsRespondEntity* goods = recordOf(packages_, rowKey)) openForm(*goods);
}

void ConsultGoodsPageViewModel::setEnabled(const QString& rowKey, bool enabled) {
    const ConsultGoodsRespondEntity* goods = recordOf(packages_, rowKey);
    if (!goods) return;
    // The lambda captures locals by reference and goods points into packages_, so it has to run
    // before this method returns and before the list is replaced.
    reloadAfterSwitch(this, rowKey,
                      [&] { return consultMixin_.consultChangeState(goods->id, enabled); });
}

void ConsultGoodsPageViewModel::deleteGoods(const QString& rowKey) {
    const ConsultGoodsRespondEntity* goods = recordOf(packages_, rowKey);
    if (!goods) return;
    reloadAfterChange(this, rowKey, [&] { return consultMixin_.consultDeleteGoods(goods->id); },
                      {.success = QString(), .failure = operationFailedText()});
}

}  // namespace agent
