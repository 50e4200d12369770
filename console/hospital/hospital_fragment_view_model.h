// The hospital list page ("医院信息"): every hospital with its cover, and the
// way to its details page, its edit form, the create form and deletion.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>
#include <QUrl>

#include "entity/hospital_response_entity.h"
#include "hospital/hospital_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"

namespace agent {

class HospitalFragmentViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

  public:
    // Rows: hospitalId, title, subtitle, coverUrl. Starts the first list
    // request at once.
    explicit HospitalFragmentViewModel(QObject* parent = nullptr);

    // The hospitals shown, in the order sent.
    const QList<HospitalResponseEntity>& hospitals() const { return hospitals_; }

    // Rows are named by their rowKey.
    // "/hospital" with the row's hospital; the list reloads when it closes.
    Q_INVOKABLE void openDetails(const QString& rowKey);
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& rowKey);
    // What the delete dialog asks about the row; empty for an unknown row.
    Q_INVOKABLE QString deleteQuestion(const QString& rowKey) const;
    // After the user confirmed.
    Q_INVOKABLE void deleteHospital(const QString& rowKey);

    static QUrl formSource();

  protected:
    Pending<Resp> fetch() override { return hospitalMixin_.loadHospital(); }
    QList<QVariantList> rowsOf(const Resp& resp) override;

  private:
    AuthedHttpClient client_;
    HospitalMixin hospitalMixin_{client_};
    QList<HospitalResponseEntity> hospitals_;
};

}  // namespace agent
