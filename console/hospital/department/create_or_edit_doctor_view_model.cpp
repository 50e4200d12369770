#include "hospital/department/create_or_edit_doctor_view_model.h"

#include "hospital/form_submission.h"
#include "money/money.h"

namespace agent {

CreateOrEditDoctorViewModel::CreateOrEditDoctorViewModel(
    QString hospitalId, QString departmentId, std::optional<DepartmentRespondDoctors> doctor,
    DoctorSubmit submit, RespHandler onResult, QObject* parent)
    : QObject(parent),
      hospitalId_(std::move(hospitalId)),
      departmentId_(std::move(departmentId)),
      doctor_(std::move(doctor)),
      submit_(std::move(submit)),
      onResult_(std::move(onResult)) {
    const QString storedFee = doctor_ ? *doctor_->feeText : QStringLiteral("0");
    name_ = doctor_ ? *doctor_->name : QString();
    feeText_ = money::formatFee(money::parseYuan(storedFee).value_or(0.0));
}

QString CreateOrEditDoctorViewModel::heading() const {
    return doctor_ ? QStringLiteral("编辑医生信息") : QStringLiteral("添加医生信息");
}

void CreateOrEditDoctorViewModel::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    emit changed();
}

void CreateOrEditDoctorViewModel::setFeeText(const QString& feeText) {
    if (feeText_ == feeText) return;
    feeText_ = feeText;
    emit changed();
}

QString CreateOrEditDoctorViewModel::nameError(const QString& text) const {
    return text.isEmpty() ? QStringLiteral("请输入医生姓名") : QString();
}

QString CreateOrEditDoctorViewModel::feeError(const QString& text) const {
    switch (money::checkYuanText(text)) {
        case money::YuanTextCheck::Ok:
            return {};
        case money::YuanTextCheck::Empty:
            return QStringLiteral("请输入医生挂号费");
        case money::YuanTextCheck::NotANumber:
            return QStringLiteral("请输入服务费用。如：200，199.98等");
        case money::YuanTextCheck::OutOfRange:
            break;
    }
    return QStringLiteral("请输入正确的服务费用。如：200，199.98等");
}

bool CreateOrEditDoctorViewModel::submit() {
    if (submitting_ || !nameError(name_).isEmpty() || !feeError(feeText_).isEmpty()) return false;
    const std::optional<qint64> fee = money::yuanTextToCents(feeText_);
    if (!fee) return false;  // feeError already refuses such texts
    submitting_ = true;
    emit submittingChanged();
    const std::optional<QString> doctorId =
        doctor_ ? std::optional<QString>(*doctor_->id) : std::nullopt;
    finishFormSubmission(this, startSubmission([&] {
                             return submit_(hospitalId_, departmentId_, name_, *fee, doctorId);
                         }),
                         onResult_, [](CreateOrEditDoctorViewModel* form, bool success) {
                             form->submitting_ = false;
                             emit form->submittingChanged();
                             if (success) emit form->closeRequested();
                         });
    return true;
}

void CreateOrEditDoctorViewModel::discard() {
    deleteLater();
}

}  // namespace agent
