// The hospital list page ("医院信息"): every hospital with its cover, and the
// way to its details page, its edit form, the create form and deletion.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>

#include "entity/hospital_response_entity.h"
#include "hospital/hospital_mixin.h"
#include "hospital/row_list_model.h"
#include "network/authed_http_client.h"

namespace agent {

class CreateOrEditHospitalViewModel;

class HospitalFragmentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    // Rows: hospitalId, title, subtitle, coverUrl.
    Q_PROPERTY(RowListModel* rows READ rows CONSTANT)
    // True until the first list request has completed.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // True while a reload asked for by pulling the list is running.
    Q_PROPERTY(bool pullRefreshing READ pullRefreshing NOTIFY pullRefreshingChanged)

  public:
    // Starts the first list request at once.
    explicit HospitalFragmentViewModel(QObject* parent = nullptr);

    RowListModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    bool pullRefreshing() const { return pullRefreshing_; }

    // The hospitals shown, in the order sent.
    const QList<HospitalResponseEntity>& hospitals() const { return hospitals_; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void pullRefresh();
    // "/hospital" with the row's hospital; the list reloads when it closes.
    Q_INVOKABLE void openDetails(const QString& hospitalId);
    Q_INVOKABLE void openCreateForm();
    Q_INVOKABLE void openEditForm(const QString& hospitalId);
    // After the user confirmed.
    Q_INVOKABLE void deleteHospital(const QString& hospitalId);

    static QUrl formSource();

  signals:
    void loadingChanged();
    void pullRefreshingChanged();

  private:
    Pending<Resp> startReload();
    void show(const Resp& resp);
    const HospitalResponseEntity* find(const QString& hospitalId) const;
    void openForm(CreateOrEditHospitalViewModel* form);

    AuthedHttpClient client_;
    HospitalMixin hospitalMixin_{client_};
    QList<HospitalResponseEntity> hospitals_;
    RowListModel rows_{{"hospitalId", "title", "subtitle", "coverUrl"}};
    bool loading_ = true;
    bool pullRefreshing_ = false;
    int pullRequest_ = 0;
    int requests_ = 0;
};

}  // namespace agent
