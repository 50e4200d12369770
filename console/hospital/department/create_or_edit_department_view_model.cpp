/*
 * Collects the name of a new department and hands it, with the hospital id, to the injected
 * request, while the base form keeps the opener's handler.
 */
#include "hospital/department/create_or_edit_department_view_model.h"

#include "page/validators.h"

namespace agent {

CreateOrEditDepartmentViewModel::CreateOrEditDepartmentViewModel(QString hospitalId,
                                                                 DepartmentSubmit submit,
                                                                 RespHandler onResult,
                                                                 QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      hospitalId_(std::move(hospitalId)),
      submit_(std::move(submit)),
      name_(addField({}, validators::requiredText(QStringLiteral("请输入科室名称")))) {}

QString CreateOrEditDepartmentViewModel::heading() const {
    return QStringLiteral("添加科室信息");
}

bool CreateOrEditDepartmentViewModel::submit() {
    // The name is checked before beginCommit(), so a refused name leaves the form uncommitted and
    // the user can correct it and submit again.
    if (submitting() || !validateAll() || !beginCommit()) return false;
    finishCommit(startSend([&] { return submit_(hospitalId_, name()); }));
    return true;
}

}  // namespace agent
