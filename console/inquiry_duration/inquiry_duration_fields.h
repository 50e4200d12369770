// The validators of the inquiry-duration service form: the hour from which
// charging starts, and the four fees with their own messages.
#pragma once

#include <QString>
#include <optional>

#include "page/form_field.h"

namespace agent::inquiry_duration_fields {

// A whole number of hours from 0 on, else none.
std::optional<int> hourStartOf(const QString& text);
FormField::Validator hourStart();

// A yuan amount for the field named `name` ("每小时费用", "小时内第一阶段费用",
// ...): empty gives "请输入" + name; not a decimal number "请输入" + name +
// "。如：200，199.98等"; below `minimumCents` (1 for the hourly fee, 0 for a
// stage fee) or too large for 64-bit cents "请输入正确的" + name + the same
// tail. Not-a-number and infinities count as not a decimal number.
FormField::Validator fee(const QString& name, qint64 minimumCents);

}  // namespace agent::inquiry_duration_fields
