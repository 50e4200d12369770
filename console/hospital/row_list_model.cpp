/*
 * Serves rows of values to views: role Qt::UserRole + i stands for the i-th name in roles_ and the
 * i-th value of a row. Rows are replaced only as a whole, through setRows.
 */
#include "hospital/row_list_model.h"

namespace agent {

RowListModel::RowListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

void RowListModel::setRows(QList<QVariantList> rows) {
    // Compared before the move, while rows_ still has the old size.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) emit countChanged();
}

QVariant RowListModel::value(int row, const QString& role) const {
    const qsizetype column = roles_.indexOf(role.toUtf8());
    if (row < 0 || row >= rows_.size() || column < 0) return {};
    return rows_[row].value(column);
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    // Built-in roles such as Qt::DisplayRole lie below Qt::UserRole, give a negative column and
    // get an invalid value.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= roles_.size())
        return {};
    // A row shorter than the role list yields an invalid QVariant here.
    return rows_[index.row()].value(column);
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

}  // namespace agent
