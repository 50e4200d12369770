// The page behind "/hospital": one hospital's name, campus and address, one
// tab per department with its doctors, and the forms that change them. The
// department list is its list: a tab keeps its page (and the page its
// scroll position) across reloads while its department is still there.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QList>
#include <QString>

#include "entity/department_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "hospital/department/department_mixin.h"
#include "hospital/hospital_mixin.h"
#include "network/authed_http_client.h"
#include "page/list_page_view_model.h"
#include "page/resp_handler.h"

namespace agent {

class CreateOrEditDepartmentViewModel;
class CreateOrEditDoctorViewModel;
class DepartmentFragmentViewModel;

class HospitalDetailsViewModel : public agent::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/hospital\" route")

    // name(areaName) of the current hospital.
    Q_PROPERTY(QString title READ title NOTIFY hospitalChanged)
    Q_PROPERTY(QString address READ address NOTIFY hospitalChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

  public:
    // Rows: departmentId, name, page (its DepartmentFragmentViewModel).
    // Starts loading the departments at once.
    explicit HospitalDetailsViewModel(HospitalResponseEntity hospital, QObject* parent = nullptr);
    ~HospitalDetailsViewModel() override;

    const HospitalResponseEntity& hospital() const { return current_; }
    QString title() const;
    QString address() const;
    KeyedListModel* departments() { return rows(); }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    // In tab order.
    QList<DepartmentFragmentViewModel*> departmentPages() const;

    Q_INVOKABLE void loadDepartmentData() { reload(); }
    // The edit form, full-page.
    Q_INVOKABLE void editHospital();
    // Asks the page to show the add-department sheet (departmentFormRequested).
    Q_INVOKABLE void addDepartment();

    // For the department pages.
    void openDoctorForm(const QString& departmentId,
                        std::optional<DepartmentRespondDoctors> doctor);
    void deleteDoctor(const QString& departmentId, const QString& doctorId);
    void deleteDepartment(const QString& departmentId);

  signals:
    void hospitalChanged();
    void currentIndexChanged();
    // A form for a bottom sheet; the sheet calls its discard() when it closes.
    void departmentFormRequested(agent::CreateOrEditDepartmentViewModel* form);
    void doctorFormRequested(agent::CreateOrEditDoctorViewModel* form);

  protected:
    Pending<Resp> fetch() override { return client_.loadDepartment(hospitalId_); }
    QList<QVariantList> rowsOf(const Resp& resp) override;
    void rowsShown() override;

  private:
    void rereadHospital();

    AuthedHttpClient client_;
    HospitalMixin hospitalMixin_{client_};
    DepartmentMixin departmentMixin_{client_};

    const QString hospitalId_;  // of the route's hospital
    HospitalResponseEntity current_;
    // By the tabs' row keys.
    QHash<QString, DepartmentFragmentViewModel*> pages_;
    int currentIndex_ = 0;
    int selectAfterShowing_ = 0;
};

}  // namespace agent
