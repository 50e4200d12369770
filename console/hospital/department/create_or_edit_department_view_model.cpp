#include "hospital/department/create_or_edit_department_view_model.h"

#include "hospital/form_submission.h"

namespace agent {

CreateOrEditDepartmentViewModel::CreateOrEditDepartmentViewModel(QString hospitalId,
                                                                 DepartmentSubmit submit,
                                                                 RespHandler onResult,
                                                                 QObject* parent)
    : QObject(parent),
      hospitalId_(std::move(hospitalId)),
      submit_(std::move(submit)),
      onResult_(std::move(onResult)) {}

void CreateOrEditDepartmentViewModel::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    emit nameChanged();
}

QString CreateOrEditDepartmentViewModel::nameError(const QString& text) const {
    return text.isEmpty() ? QStringLiteral("请输入科室名称") : QString();
}

bool CreateOrEditDepartmentViewModel::submit() {
    if (submitting_ || !nameError(name_).isEmpty()) return false;
    submitting_ = true;
    emit submittingChanged();
    finishFormSubmission(this, startSubmission([&] { return submit_(hospitalId_, name_); }),
                         onResult_, [](CreateOrEditDepartmentViewModel* form, bool success) {
                             form->submitting_ = false;
                             emit form->submittingChanged();
                             if (success) emit form->closeRequested();
                         });
    return true;
}

void CreateOrEditDepartmentViewModel::discard() {
    deleteLater();
}

}  // namespace agent
