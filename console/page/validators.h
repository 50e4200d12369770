// The validators forms share. Each gives the error text for a typed text,
// or "" when it is fine.
#pragma once

#include <QString>
#include <optional>

#include "page/form_field.h"

namespace agent::validators {

// Empty text: `message`.
FormField::Validator requiredText(QString message);

// A yuan amount of at least 0.01 (the money helper's decimal literal):
// empty gives `emptyMessage`, not a number and too small the shared texts.
FormField::Validator yuanAmount(QString emptyMessage);

// A whole-number percentage from 1 to 100: empty gives `emptyMessage`,
// anything else outside the range `wrongMessage` (fields differ in it).
FormField::Validator wholePercent(QString emptyMessage, QString wrongMessage);

// The whole percentage of a text that wholePercent accepts, else none.
std::optional<int> percentOf(const QString& text);

}  // namespace agent::validators
