// One department tab of the hospital details page: its doctors, or, while
// it has none, the way to delete the department. It holds no state of its
// own beyond what it was made with; every action goes to the details page
// through the callbacks.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>

#include "entity/department_respond_entity.h"
#include "hospital/row_list_model.h"

namespace agent {

struct DepartmentCallbacks {
    std::function<void(const QString& hospitalId, const QString& departmentId)> onAddDoctor;
    std::function<void(const QString& hospitalId, const QString& departmentId,
                       const DepartmentRespondDoctors& doctor)>
        onEditDoctor;
    std::function<void(const QString& hospitalId, const QString& departmentId,
                       const QString& doctorId)>
        onDeleteDoctor;
    std::function<void(const QString& hospitalId, const QString& departmentId)> onDeleteDepartment;
    std::function<void()> onReload;
};

class DepartmentFragmentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(QString name READ name CONSTANT)
    // Rows: doctorId, title, subtitle, deleteQuestion.
    Q_PROPERTY(RowListModel* doctors READ doctors CONSTANT)
    // Only a department without doctors can be deleted.
    Q_PROPERTY(bool canDeleteDepartment READ canDeleteDepartment CONSTANT)

  public:
    DepartmentFragmentViewModel(QString hospitalId, DepartmentRespondEntity department,
                                DepartmentCallbacks callbacks, QObject* parent = nullptr);

    QString hospitalId() const { return hospitalId_; }
    QString departmentId() const { return *department_.id; }
    QString name() const { return *department_.name; }
    RowListModel* doctors() { return &doctors_; }
    bool canDeleteDepartment() const { return department_.doctors->isEmpty(); }

    Q_INVOKABLE void addDoctor();
    Q_INVOKABLE void editDoctor(const QString& doctorId);
    // After the user confirmed.
    Q_INVOKABLE void deleteDoctor(const QString& doctorId);
    Q_INVOKABLE void deleteDepartment();
    Q_INVOKABLE void reload();

  private:
    QString hospitalId_;
    DepartmentRespondEntity department_;
    DepartmentCallbacks callbacks_;
    RowListModel doctors_{{"doctorId", "title", "subtitle", "deleteQuestion"}};
};

}  // namespace agent
