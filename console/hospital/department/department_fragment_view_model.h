// One department tab of the hospital details page: its doctors, or, while
// it has none, the way to delete the department. Every action goes to the
// details page, which owns the forms, the requests and the reload.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "entity/department_respond_entity.h"
#include "page/keyed_list_model.h"
#include "page/list_table.h"

namespace agent {

class HospitalDetailsViewModel;

class DepartmentFragmentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(QString name READ name NOTIFY departmentChanged)
    // What the dialog that deletes the department asks.
    Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY departmentChanged)
    // Rows: doctorId, title, subtitle, deleteQuestion.
    Q_PROPERTY(agent::KeyedListModel* doctors READ doctors CONSTANT)
    // The doctors as shown: searched, sorted, counted, exported.
    Q_PROPERTY(agent::ListTable* doctorTable READ doctorTable CONSTANT)
    // Only a department without doctors can be deleted.
    Q_PROPERTY(bool canDeleteDepartment READ canDeleteDepartment NOTIFY departmentChanged)

  public:
    DepartmentFragmentViewModel(HospitalDetailsViewModel* details,
                                DepartmentRespondEntity department, QObject* parent);

    // The department as reloaded: its rows are merged, the list keeps its place.
    void setDepartment(DepartmentRespondEntity department);

    QString departmentId() const { return *department_.id; }
    QString name() const { return *department_.name; }
    QString deleteQuestion() const {
        return QStringLiteral("将删除科室“") + name() + QStringLiteral("”。");
    }
    KeyedListModel* doctors() { return &doctors_; }
    ListTable* doctorTable() { return &doctorTable_; }
    bool canDeleteDepartment() const { return department_.doctors->isEmpty(); }

    Q_INVOKABLE void addDoctor();
    // The doctor rows are named by their rowKey.
    Q_INVOKABLE void editDoctor(const QString& rowKey);
    // After the user confirmed.
    Q_INVOKABLE void deleteDoctor(const QString& rowKey);
    Q_INVOKABLE void deleteDepartment();
    Q_INVOKABLE void reload();

  signals:
    void departmentChanged();

  private:
    QPointer<HospitalDetailsViewModel> details_;
    DepartmentRespondEntity department_;
    KeyedListModel doctors_{{"doctorId", "title", "subtitle", "deleteQuestion"}};
    ListTable doctorTable_{&doctors_};
};

}  // namespace agent
