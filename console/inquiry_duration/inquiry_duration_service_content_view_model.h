// The first tab of "问诊时长服务管理": the inquiry-duration services with their
// plan, charging start and fees, a type badge, the switch and, while off
// sale, edit and delete. The forms are full pages.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>
#include <QUrl>

#include "entity/inquiry_duration_service_respond_entity.h"
#include "inquiry_duration/plan_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class InquiryDurationServiceContentViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry-duration services page")

  public:
    // Rows: serviceId, title, subtitle, badgeText, badgeColor, enable,
    // deleteQuestion. Starts the first list request at once.
    explicit InquiryDurationServiceContentViewModel(QObject* parent = nullptr);

    const QList<InquiryDurationServiceRespondEntity>& services() const { return services_; }

    // Rows are named by their rowKey.
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& rowKey);
    Q_INVOKABLE void setEnabled(const QString& rowKey, bool enable);
    // After the user confirmed; a failure shows "操作失败".
    Q_INVOKABLE void deleteService(const QString& rowKey);

    static QUrl formSource();

  protected:
    Pending<Resp> fetch() override { return planMixin_.inquiryDurationGoods(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    void openForm(std::optional<InquiryDurationServiceRespondEntity> service);

    AuthedHttpClient client_;
    InquiryDurationPlanMixin planMixin_{client_};
    QList<InquiryDurationServiceRespondEntity> services_;
};

// The six lines under a service's name.
QString inquiryDurationSubtitle(const InquiryDurationServiceRespondEntity& service);

}  // namespace agent
