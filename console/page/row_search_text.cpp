#include "page/row_search_text.h"

namespace agent {

RowSearchText rowSearchText(const QStringList& shown, const QList<HiddenField>& hidden) {
    RowSearchText search;
    QString all = shown.join(u'\n');
    for (const HiddenField& field : hidden) {
        if (field.text.isEmpty()) continue;
        search.hiddenFields.append(field.label + field.text);
        all += u'\n';
        all += field.text;
    }
    search.lowered = all.toLower();
    return search;
}

QVariant rowSearchValue(const QStringList& shown, const QList<HiddenField>& hidden) {
    return QVariant::fromValue(rowSearchText(shown, hidden));
}

}  // namespace agent
