// The bottom-sheet form that adds a department. The details page hands in
// the request (`submit`) and the handler of its answer.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>

#include "hospital/department/department_mixin.h"
#include "page/form_view_model.h"

namespace agent {

class CreateOrEditDepartmentViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)

  public:
    CreateOrEditDepartmentViewModel(QString hospitalId, DepartmentSubmit submit,
                                    RespHandler onResult, QObject* parent = nullptr);

    QString heading() const override;
    FormField* nameField() const { return name_; }
    QString name() const { return name_->text(); }
    void setName(const QString& name) { name_->setText(name); }

    // False when nothing was sent (a missing name, or a submit running or done).
    bool submit() override;

  private:
    QString hospitalId_;
    DepartmentSubmit submit_;
    FormField* name_;
};

}  // namespace agent
