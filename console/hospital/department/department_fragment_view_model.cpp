#include "hospital/department/department_fragment_view_model.h"

namespace agent {

DepartmentFragmentViewModel::DepartmentFragmentViewModel(QString hospitalId,
                                                         DepartmentRespondEntity department,
                                                         DepartmentCallbacks callbacks,
                                                         QObject* parent)
    : QObject(parent),
      hospitalId_(std::move(hospitalId)),
      department_(std::move(department)),
      callbacks_(std::move(callbacks)) {
    QList<QVariantList> rows;
    rows.reserve(department_.doctors->size());
    for (const DepartmentRespondDoctors& doctor : *department_.doctors) {
        rows.append({*doctor.id, *doctor.name,
                     QStringLiteral("挂号费:￥") + *doctor.feeText +
                         QStringLiteral(" 出诊时间: 08:30-16:30"),
                     QStringLiteral("是否删除") + *doctor.name + QStringLiteral("医生的信息？")});
    }
    doctors_.setRows(std::move(rows));
}

void DepartmentFragmentViewModel::addDoctor() {
    if (callbacks_.onAddDoctor) callbacks_.onAddDoctor(hospitalId_, departmentId());
}

void DepartmentFragmentViewModel::editDoctor(const QString& doctorId) {
    if (!callbacks_.onEditDoctor) return;
    for (const DepartmentRespondDoctors& doctor : *department_.doctors) {
        if (*doctor.id == doctorId) {
            callbacks_.onEditDoctor(hospitalId_, departmentId(), doctor);
            return;
        }
    }
}

void DepartmentFragmentViewModel::deleteDoctor(const QString& doctorId) {
    if (callbacks_.onDeleteDoctor) callbacks_.onDeleteDoctor(hospitalId_, departmentId(), doctorId);
}

void DepartmentFragmentViewModel::deleteDepartment() {
    // The button is absent while doctors remain; refusing here as well keeps
    // a department with doctors from ever being deleted from this page.
    if (!canDeleteDepartment()) return;
    if (callbacks_.onDeleteDepartment) callbacks_.onDeleteDepartment(hospitalId_, departmentId());
}

void DepartmentFragmentViewModel::reload() {
    if (callbacks_.onReload) callbacks_.onReload();
}

}  // namespace agent
