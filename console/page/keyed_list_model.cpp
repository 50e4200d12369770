/*
 * Holds rows whose first column is their key and turns a new list into insert, remove, move and
 * change signals, so that views can keep their place. setRows() handles a list that fills or
 * empties itself and passes the rest to merge(), which first drops the rows whose key is gone and
 * then walks the new list position by position. A role number is Qt::UserRole plus the column;
 * data(), roleNames() and update() all rely on this.
 */
#include "page/keyed_list_model.h"

#include <QHash>
#include <QSet>

namespace agent {
namespace {

QString keyOf(const QVariantList& row) {
    return row.isEmpty() ? QString() : row.first().toString();
}

// Beyond this many moves in one merge the views are better served by a
// reset: the order changed too much for a position to mean anything, and
// each move costs a search.
constexpr int kMaxMoves = 64;

}  // namespace

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

void KeyedListModel::setRows(QList<QVariantList> rows) {
    const int before = count();
    if (rows_.isEmpty() && !rows.isEmpty()) {
        beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
        rows_ = std::move(rows);
        endInsertRows();
    } else if (!rows_.isEmpty() && rows.isEmpty()) {
        beginRemoveRows({}, 0, before - 1);
        rows_.clear();
        endRemoveRows();
    } else if (!rows.isEmpty()) {
        merge(rows);
    }
    // Compared at the end, so a merge that removes as many rows as it inserts sends no
    // countChanged.
    if (count() != before) emit countChanged();
}

void KeyedListModel::merge(QList<QVariantList>& next) {
    QSet<QString> wanted;
    wanted.reserve(next.size());
    for (const QVariantList& row : next) wanted.insert(keyOf(row));
    // Fewer keys than rows means that two rows share a key, as two empty rows share the empty one.
    // Such rows can't be matched by key, so nothing is merged.
    if (wanted.size() != next.size()) return reset(next);

    // Rows whose key is gone, removed in runs from the end.
    for (qsizetype end = rows_.size(); end > 0;) {
        if (wanted.contains(keyOf(rows_[end - 1]))) {
            --end;
            continue;
        }
        // With rows a b c d and only a and d wanted, d is kept, then start goes from 2 back to 1,
        // and b and c leave in one signal. Working from the end keeps the indexes of the rows
        // still to be checked valid.
        qsizetype start = end - 1;
        while (start > 0 && !wanted.contains(keyOf(rows_[start - 1]))) --start;
        beginRemoveRows({}, static_cast<int>(start), static_cast<int>(end - 1));
        rows_.remove(start, end - start);
        endRemoveRows();
        end = start;
    }

    QSet<QString> present;
    present.reserve(rows_.size());
    for (const QVariantList& row : rows_) present.insert(keyOf(row));

    int moves = 0;
    // At each step the rows before i already have the keys of next, in the same order.
    for (qsizetype i = 0; i < next.size();) {
        const QString key = keyOf(next[i]);
        if (i < rows_.size() && keyOf(rows_[i]) == key) {
            update(i, next[i]);
            ++i;
            continue;
        }
        if (!present.contains(key)) {
            // New neighbours go in together: from a b to a x y b, i is 1 and end becomes 3, so
            // rows 1 and 2 are announced as one insert.
            qsizetype end = i + 1;
            while (end < next.size() && !present.contains(keyOf(next[end]))) ++end;
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
            rows_.insert(i, end - i, QVariantList());
            for (qsizetype j = i; j < end; ++j) rows_[j] = std::move(next[j]);
            endInsertRows();
            i = end;
            continue;
        }
        if (++moves > kMaxMoves) return reset(next);
        // The search needs no bound: the key is in present, the keys of next are unique and the
        // rows before i hold other keys, so it lies after i.
        qsizetype from = i + 1;
        while (keyOf(rows_[from]) != key) ++from;
        // A row only moves up here, so i itself is the destination; for a move down Qt expects the
        // index one past the target.
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(i));
        rows_.move(from, i);
        endMoveRows();
        update(i, next[i]);
        ++i;
    }
}

void KeyedListModel::reset(QList<QVariantList>& next) {
    beginResetModel();
    rows_ = std::move(next);
    endResetModel();
}

void KeyedListModel::update(qsizetype row, QVariantList& next) {
    QVariantList& current = rows_[row];
    QList<int> changed;
    // value() gives an invalid QVariant past the end, so short rows need no range check. Columns
    // beyond the roles aren't compared, and a change in them alone keeps the old row.
    for (qsizetype column = 0; column < roles_.size(); ++column) {
        if (current.value(column) != next.value(column))
            changed.append(Qt::UserRole + static_cast<int>(column));
    }
    if (changed.isEmpty()) return;
    current = std::move(next);
    const QModelIndex at = index(static_cast<int>(row));
    emit dataChanged(at, at, changed);
}

QVariant KeyedListModel::value(int row, const QString& role) const {
    const qsizetype column = roles_.indexOf(role.toUtf8());
    if (row < 0 || row >= rows_.size() || column < 0) return {};
    return rows_[row].value(column);
}

int KeyedListModel::indexOf(const QString& key) const {
    for (qsizetype row = 0; row < rows_.size(); ++row)
        if (keyOf(rows_[row]) == key) return static_cast<int>(row);
    return -1;
}

QString KeyedListModel::keyAt(int row) const {
    return row >= 0 && row < rows_.size() ? keyOf(rows_[row]) : QString();
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= roles_.size())
        return {};
    return rows_[index.row()].value(column);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

}  // namespace agent
