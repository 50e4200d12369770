// "咨询服务管理": the consultation packages, each with its validity, price and
// discounts, its switch and, while off sale, its edit and delete buttons.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>

#include "consult/consult_goods_mixin.h"
#include "consult/create_or_edit_consult_view_model.h"
#include "entity/consult_goods_respond_entity.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class ConsultGoodsPageViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

  public:
    // Rows: goodsId, title, subtitle, enable (the package's "enabled"),
    // deleteQuestion. Starts the
    // first list request at once.
    explicit ConsultGoodsPageViewModel(QObject* parent = nullptr);

    const QList<ConsultGoodsRespondEntity>& packages() const { return packages_; }

    // Rows are named by their rowKey.
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& rowKey);
    Q_INVOKABLE void setEnabled(const QString& rowKey, bool enabled);
    // After the user confirmed; a failure shows "操作失败".
    Q_INVOKABLE void deleteGoods(const QString& rowKey);

  signals:
    void formRequested(agent::CreateOrEditConsultViewModel* form);

  protected:
    Pending<Resp> fetch() override { return consultMixin_.consultGoodsList(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    void openForm(std::optional<ConsultGoodsRespondEntity> goods);

    AuthedHttpClient client_;
    ConsultGoodsMixin consultMixin_{client_};
    QList<ConsultGoodsRespondEntity> packages_;
};

}  // namespace agent
