// The four fields that goods and consultation packages share: their first
// texts and their validators with the exact messages of each field.
#pragma once

#include <QString>
#include <optional>

#include "page/form_field.h"

namespace agent::goods_fields {

FormField::Validator name();
FormField::Validator fee();
// The two discount fields differ in their message for a wrong value.
FormField::Validator discount();
FormField::Validator secondaryDiscount();

// The first text of a fee field: the yuan text parsed as a decimal ("0"
// without an item, 0 when it does not parse), shortest with a fraction.
QString initialFee(const std::optional<QString>& feeText);
// The first text of a whole-number field.
QString initialWhole(std::optional<qint64> value);

}  // namespace agent::goods_fields
