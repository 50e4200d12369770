// The validators forms share. Each gives the error text for a typed text,
// or "" when it is fine.
#pragma once

#include <QString>
#include <optional>

#include "page/form_field.h"

namespace agent::validators {

// The largest fee the back end takes, in cents (999,999.99 yuan).
inline constexpr qint64 kLargestFeeCents = 99'999'999;

// Empty text, or white space only: `message`.
FormField::Validator requiredText(QString message);

// A yuan amount from 0.01 to the largest fee (the money helper's decimal
// literal): empty gives `emptyMessage`, not a number, too small and too
// large the shared texts.
FormField::Validator yuanAmount(QString emptyMessage);

// A whole-number percentage from 1 to 100: empty gives `emptyMessage`,
// anything else outside the range `wrongMessage` (fields differ in it).
FormField::Validator wholePercent(QString emptyMessage, QString wrongMessage);

// The whole percentage of a text that wholePercent accepts, else none.
std::optional<int> percentOf(const QString& text);

}  // namespace agent::validators
