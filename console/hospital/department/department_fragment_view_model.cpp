/*
 * Turns one department record into doctor rows and passes the user's actions on to the details
 * page. A row action finds its doctor by row key in the record last given to setDepartment(), then
 * sends ids or a copy of the doctor upward. After the details page is destroyed, details_ reads as
 * null and the actions do nothing.
 */
#include "hospital/department/department_fragment_view_model.h"

#include "hospital/hospital_details_view_model.h"
#include "page/complete_entity.h"

namespace agent {

DepartmentFragmentViewModel::DepartmentFragmentViewModel(HospitalDetailsViewModel* details,
                                                         DepartmentRespondEntity department,
                                                         QObject* parent)
    : QObject(parent), details_(details) {
    // The fee leads the subtitle, so it sorts by fee.
    doctorTable_.setColumns(
        {{"title", QStringLiteral("医生"), true}, {"subtitle", QStringLiteral("挂号费"), true}});
    doctorTable_.setMemoryKey(QStringLiteral("doctors"));
    connect(&doctorTable_, &ListTable::reloadRequested, this, &DepartmentFragmentViewModel::reload);
    setDepartment(std::move(department));
}

// Serves both the constructor and later reloads. The record is replaced before the rows, so
// whatever reacts to the row change already reads the new department.
void DepartmentFragmentViewModel::setDepartment(DepartmentRespondEntity department) {
    department_ = std::move(department);
    QList<QVariantList> rows;
    rows.reserve(department_.doctors->size());
    for (const DepartmentRespondDoctors& doctor : *department_.doctors) {
        // The cells follow the roles of doctors_: doctorId, title, subtitle, deleteQuestion. A
        // feeText of 20 gives the subtitle "挂号费:￥20 出诊时间: 08:30-16:30"; the hours are fixed text,
        // not data of the doctor.
        rows.append({*doctor.id, *doctor.name,
                     QStringLiteral("挂号费:￥") + *doctor.feeText +
                         QStringLiteral(" 出诊时间: 08:30-16:30"),
                     QStringLiteral("是否删除") + *doctor.name + QStringLiteral("医生的信息？")});
    }
    doctors_.setRows(std::move(rows));
    emit departmentChanged();
}

void DepartmentFragmentViewModel::addDoctor() {
    if (details_) details_->openDoctorForm(departmentId(), std::nullopt);
}

void DepartmentFragmentViewModel::editDoctor(const QString& rowKey) {
    // The lookup needs rows and records that belong together, which is why setDepartment() fills
    // both from one list. A null result means the action is dropped.
    const DepartmentRespondDoctors* doctor = recordOfRow(doctors_, *department_.doctors, rowKey);
    if (details_ && doctor) details_->openDoctorForm(departmentId(), *doctor);
}

void DepartmentFragmentViewModel::deleteDoctor(const QString& rowKey) {
    const DepartmentRespondDoctors* doctor = recordOfRow(doctors_, *department_.doctors, rowKey);
    if (details_ && doctor) details_->deleteDoctor(departmentId(), *doctor->id);
}

void DepartmentFragmentViewModel::deleteDepartment() {
    // The button is absent while doctors remain; refusing here as well keeps
    // a department with doctors from ever being deleted from this page.
    if (details_ && canDeleteDepartment()) details_->deleteDepartment(departmentId());
}

void DepartmentFragmentViewModel::reload() {
    // A single tab has no request of its own: the details page reloads the whole department list
    // and hands the new record back through setDepartment().
    if (details_) details_->reload();
}

}  // namespace agent
