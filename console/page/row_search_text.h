// What a row can be found by: the texts of every field its record carries,
// not only the cells the row shows. A page's row builder makes it once, when
// the rows are made, and puts it in the row under the role `searchText`; the
// table searches it without reading the row's cells again, and off the
// frame when the list is long.
//
// The fields the row does not show keep their label ("订单编号:"), so that a
// row found by one of them can say which ("订单编号:A2024…").
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace agent {

struct RowSearchText {
    // Every field's text, lower-case, one per line.
    QString lowered;
    // The fields the row does not show, each its label and its text.
    QStringList hiddenFields;
};

struct HiddenField {
    QString label;
    QString text;
};

// `shown`: the texts the row shows; `hidden`: the rest of the record's
// fields (those with an empty text are left out).
RowSearchText rowSearchText(const QStringList& shown, const QList<HiddenField>& hidden);
// The same, as the value of a row's `searchText` role.
QVariant rowSearchValue(const QStringList& shown, const QList<HiddenField>& hidden);

}  // namespace agent

Q_DECLARE_METATYPE(agent::RowSearchText)
