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

// The same for the fee field named `name` ("每小时费用", ...), from
// `minimumCents` (0 allows a free stage) to the largest fee: empty gives
// "请输入" + name; not a decimal number (not-a-number and infinities
// included) "请输入" + name + "。如：200，199.98等"; below the minimum, or too
// large for 64-bit cents, "请输入正确的" + name + the same tail; above the
// largest fee name + "不能超过999999.99元".
FormField::Validator namedFee(const QString& name, qint64 minimumCents);

// What an amount typed finer than cents saves ("0.0199" -> "将保存为 ￥0.01"),
// or "" for any other text: the whole cents are sent, the rest dropped.
QString savedAmountNote(const QString& text);

// A whole-number percentage from 1 to 100: empty gives `emptyMessage`,
// anything else outside the range `wrongMessage` (fields differ in it).
FormField::Validator wholePercent(QString emptyMessage, QString wrongMessage);

// The whole percentage of a text that wholePercent accepts, else none.
std::optional<int> percentOf(const QString& text);

}  // namespace agent::validators
