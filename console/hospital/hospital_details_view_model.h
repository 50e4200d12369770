// The page behind "/hospital": one hospital's name, campus and address, one
// tab per department with its doctors, and the forms that change them.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QString>

#include "entity/department_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "hospital/department/department_mixin.h"
#include "hospital/hospital_details_mixin.h"
#include "hospital/hospital_mixin.h"
#include "hospital/resp_handler.h"
#include "hospital/row_list_model.h"
#include "network/authed_http_client.h"

namespace agent {

class CreateOrEditDepartmentViewModel;
class CreateOrEditDoctorViewModel;
class DepartmentFragmentViewModel;

class HospitalDetailsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/hospital\" route")

    // name(areaName) of the current hospital.
    Q_PROPERTY(QString title READ title NOTIFY hospitalChanged)
    Q_PROPERTY(QString address READ address NOTIFY hospitalChanged)
    // Rows: name, page (the department's DepartmentFragmentViewModel).
    Q_PROPERTY(RowListModel* departments READ departments CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

  public:
    // Starts loading the departments at once.
    explicit HospitalDetailsViewModel(HospitalResponseEntity hospital, QObject* parent = nullptr);
    ~HospitalDetailsViewModel() override;

    const HospitalResponseEntity& hospital() const { return current_; }
    QString title() const;
    QString address() const;
    RowListModel* departments() { return &departments_; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    const QList<DepartmentFragmentViewModel*>& departmentPages() const { return pages_; }

    Q_INVOKABLE void loadDepartmentData();
    // The edit form, full-page.
    Q_INVOKABLE void editHospital();
    // Asks the page to show the add-department sheet (departmentFormRequested).
    Q_INVOKABLE void addDepartment();

    static QUrl pageSource();

  signals:
    void hospitalChanged();
    void currentIndexChanged();
    // A form for a bottom sheet; the sheet calls its discard() when it closes.
    void departmentFormRequested(agent::CreateOrEditDepartmentViewModel* form);
    void doctorFormRequested(agent::CreateOrEditDoctorViewModel* form);

  private:
    void showDepartments(QList<DepartmentRespondEntity> departments);
    void openDoctorForm(const QString& hospitalId, const QString& departmentId,
                        std::optional<DepartmentRespondDoctors> doctor);
    void reportChange(const Pending<Resp>& pending);
    RespHandler reloadOnSuccess();

    AuthedHttpClient client_;
    HospitalMixin hospitalMixin_{client_};
    HospitalDetailsMixin detailsMixin_{client_};
    DepartmentMixin departmentMixin_{client_};

    const QString hospitalId_;  // of the route's hospital
    HospitalResponseEntity current_;
    QList<DepartmentRespondEntity> departmentList_;
    QList<DepartmentFragmentViewModel*> pages_;
    RowListModel departments_{{"name", "page"}};
    int currentIndex_ = 0;
};

}  // namespace agent
