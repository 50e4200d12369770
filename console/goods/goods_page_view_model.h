// One tab of the goods manager: the goods of one type code (0: all kinds),
// each with its switch and, while off sale, its edit and delete buttons. The
// "全部" tab badges each row with its kind and has no add button.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>

#include "entity/agent_goods_respond_entity.h"
#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class GoodsPageViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the goods manager")

    Q_PROPERTY(int type READ type CONSTANT)
    Q_PROPERTY(bool canAdd READ canAdd CONSTANT)
    // "添加" and the kind's full name.
    Q_PROPERTY(QString addTooltip READ addTooltip CONSTANT)

  public:
    // Rows: goodsId, title, subtitle, badgeText ("" for none), badgeColor,
    // enable, deleteQuestion. Starts the first list request at once.
    explicit GoodsPageViewModel(int type, QObject* parent = nullptr);

    int type() const { return type_; }
    bool canAdd() const { return type_ != 0; }
    QString addTooltip() const;
    const QList<AgentGoodsRespondEntity>& goods() const { return goods_; }

    // Rows are named by their rowKey.
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& rowKey);
    // The switch keeps showing the old value until the reload after 200 ms.
    Q_INVOKABLE void setEnabled(const QString& rowKey, bool enable);
    // After the user confirmed; a failure shows "操作失败".
    Q_INVOKABLE void deleteGoods(const QString& rowKey);

  signals:
    // A form for a bottom sheet; the sheet calls its discard() when it closes.
    void formRequested(agent::CreateOrEditAgentServiceViewModel* form);

  protected:
    Pending<Resp> fetch() override { return goodsMixin_.goodsListByType(type_); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    void openForm(std::optional<AgentGoodsRespondEntity> goods);

    const int type_;
    AuthedHttpClient client_;
    GoodsMixin goodsMixin_{client_};
    QList<AgentGoodsRespondEntity> goods_;
};

}  // namespace agent
