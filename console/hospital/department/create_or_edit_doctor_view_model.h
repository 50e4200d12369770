// The bottom-sheet form that adds a doctor to a department or edits one.
// The details page hands in the request (`submit`, adding without a doctor
// id and editing with one) and the handler of its answer.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <optional>

#include "entity/department_respond_doctors.h"
#include "hospital/department/department_mixin.h"
#include "page/form_view_model.h"

namespace agent {

class CreateOrEditDoctorViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)
    // The fee as typed, in yuan.
    Q_PROPERTY(agent::FormField* feeField READ feeField CONSTANT)

  public:
    CreateOrEditDoctorViewModel(QString hospitalId, QString departmentId,
                                std::optional<DepartmentRespondDoctors> doctor, DoctorSubmit submit,
                                RespHandler onResult, QObject* parent = nullptr);

    QString heading() const override;
    FormField* nameField() const { return name_; }
    FormField* feeField() const { return fee_; }
    QString name() const { return name_->text(); }
    void setName(const QString& name) { name_->setText(name); }
    QString feeText() const { return fee_->text(); }
    void setFeeText(const QString& feeText) { fee_->setText(feeText); }

    // False when nothing was sent (a field fails its check, or a submit is
    // running or done).
    bool submit() override;

  private:
    QString hospitalId_;
    QString departmentId_;
    std::optional<DepartmentRespondDoctors> doctor_;
    DoctorSubmit submit_;
    FormField* name_;
    FormField* fee_;
};

}  // namespace agent
