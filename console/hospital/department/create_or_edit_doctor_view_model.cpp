/*
 * Turns the typed name and fee into one add or edit request. Whether a doctor was passed in
 * decides the prefilled fields, the heading and the doctor id that is sent, so these stay in
 * agreement.
 */
#include "hospital/department/create_or_edit_doctor_view_model.h"

#include "money/money.h"
#include "page/validators.h"

namespace agent {
namespace {

// Parses and formats the stored fee again, so the field starts in the form's own notation. No
// doctor, or a text that does not parse, gives a formatted zero.
QString initialFee(const std::optional<DepartmentRespondDoctors>& doctor) {
    const QString stored = doctor ? *doctor->feeText : QStringLiteral("0");
    return money::formatFee(money::parseYuan(stored).value_or(0.0));
}

}  // namespace

// name_ and fee_ read doctor_ because the parameter has been moved from by then; doctor_ must stay
// declared before them.
CreateOrEditDoctorViewModel::CreateOrEditDoctorViewModel(
    QString hospitalId, QString departmentId, std::optional<DepartmentRespondDoctors> doctor,
    DoctorSubmit submit, RespHandler onResult, QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      hospitalId_(std::move(hospitalId)),
      departmentId_(std::move(departmentId)),
      doctor_(std::move(doctor)),
      submit_(std::move(submit)),
      name_(addField(doctor_ ? *doctor_->name : QString(),
                     validators::requiredText(QStringLiteral("请输入医生姓名")))),
      fee_(addAmountField(initialFee(doctor_),
                          validators::yuanAmount(QStringLiteral("请输入医生挂号费")))) {}

QString CreateOrEditDoctorViewModel::heading() const {
    return doctor_ ? QStringLiteral("编辑医生信息") : QStringLiteral("添加医生信息");
}

bool CreateOrEditDoctorViewModel::submit() {
    if (submitting() || !validateAll()) return false;
    const std::optional<qint64> fee = money::yuanTextToCents(feeText());
    if (!fee || !beginCommit()) return false;  // the validator already refuses such fees
    const std::optional<QString> doctorId =
        doctor_ ? std::optional<QString>(*doctor_->id) : std::nullopt;
    // The lambda borrows fee and doctorId from this call, so it has to run before submit()
    // returns.
    finishCommit(
        startSend([&] { return submit_(hospitalId_, departmentId_, name(), *fee, doctorId); }));
    return true;
}

}  // namespace agent
