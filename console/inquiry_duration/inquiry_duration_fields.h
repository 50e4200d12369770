// The validator of the inquiry-duration service form's hour from which
// charging starts; its four fees use validators::namedFee.
#pragma once

#include <QString>
#include <optional>

#include "page/form_field.h"

namespace agent::inquiry_duration_fields {

// A whole number of hours from 0 on, else none.
std::optional<int> hourStartOf(const QString& text);
FormField::Validator hourStart();

}  // namespace agent::inquiry_duration_fields
