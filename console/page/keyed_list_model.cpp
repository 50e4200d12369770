/*
 * Turns lists of values into uniquely keyed rows and brings the shown rows in line with each new
 * list. setRows() derives the keys, then inserts all rows, removes all rows, or merges when both
 * the old and the new list have some. The merge first drops rows whose key is gone, then walks the
 * new list from the top, updating, inserting or moving one position at a time. It relies on the
 * keys being unique, which rowKeysOf() provides.
 */
#include "page/keyed_list_model.h"

#include <QHash>
#include <QSet>

namespace agent {
namespace {

// Beyond this many moves in one merge the views are better served by a
// reset: the order changed too much for a position to mean anything, and
// each move costs a search.
constexpr int kMaxMoves = 64;

}  // namespace

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

// The first row with a non-empty id keeps that id; repeats and empty ids get a number that is
// still free. For the ids 7, 7, 7#2 the second row tries 7#2, finds it among the ids and takes
// 7#3, so the keys are 7, 7#3, 7#2. Two empty ids become #1 and #2.
QStringList KeyedListModel::rowKeysOf(const QStringList& ids) {
    QSet<QString> allIds(ids.begin(), ids.end());
    if (allIds.size() == ids.size() && !allIds.contains(QString())) return ids;
    // A generated key never equals an id of the list, so a record whose id
    // looks like one ("7#2") keeps its own.
    QHash<QString, int> seen;
    QSet<QString> generated;
    QStringList keys;
    keys.reserve(ids.size());
    for (const QString& id : ids) {
        int& occurrence = seen[id];
        ++occurrence;
        if (occurrence == 1 && !id.isEmpty()) {
            keys.append(id);
            continue;
        }
        QString key;
        do {
            key = id + QLatin1Char('#') + QString::number(occurrence++);
        } while (allIds.contains(key) || generated.contains(key));
        // Takes back the loop's last increment, so seen holds the number just used and the next
        // repeat starts one above it.
        --occurrence;
        generated.insert(key);
        keys.append(key);
    }
    return keys;
}

void KeyedListModel::setRows(QList<QVariantList> rows) {
    QStringList ids;
    ids.reserve(rows.size());
    for (const QVariantList& row : rows)
        ids.append(row.isEmpty() ? QString() : row.first().toString());
    const QStringList keys = rowKeysOf(ids);
    QList<Row> next;
    next.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) next.append({keys[i], std::move(rows[i])});

    const int before = count();
    if (rows_.isEmpty() && !next.isEmpty()) {
        beginInsertRows({}, 0, static_cast<int>(next.size()) - 1);
        rows_ = std::move(next);
        endInsertRows();
    } else if (!rows_.isEmpty() && next.isEmpty()) {
        beginRemoveRows({}, 0, before - 1);
        rows_.clear();
        endRemoveRows();
    } else if (!next.isEmpty()) {
        merge(next);
    }
    // Emitted once, after the rows have settled, since a merge may pass through several counts on
    // its way.
    if (count() != before) emit countChanged();
}

void KeyedListModel::merge(QList<Row>& next) {
    QSet<QString> wanted;
    wanted.reserve(next.size());
    for (const Row& row : next) wanted.insert(row.key);

    // Rows whose key is gone, removed in runs from the end.
    for (qsizetype end = rows_.size(); end > 0;) {
        if (wanted.contains(rows_[end - 1].key)) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !wanted.contains(rows_[start - 1].key)) --start;
        // Working from the end leaves the indexes before start valid. With a, b, c, d shown and
        // just a and d wanted, d is stepped over, then rows 1 to 2 go in one removal.
        beginRemoveRows({}, static_cast<int>(start), static_cast<int>(end - 1));
        rows_.remove(start, end - start);
        endRemoveRows();
        end = start;
    }

    // Taken after the removals, so it holds the keys that stay. Rows inserted below need no entry:
    // their keys are unique and do not come up again.
    QSet<QString> present;
    present.reserve(rows_.size());
    for (const Row& row : rows_) present.insert(row.key);

    int moves = 0;
    // Rows before i already match the new list in key and order; each branch below keeps that true
    // before it advances i.
    for (qsizetype i = 0; i < next.size();) {
        const QString key = next[i].key;
        if (i < rows_.size() && rows_[i].key == key) {
            update(i, next[i]);
            ++i;
            continue;
        }
        if (!present.contains(key)) {
            qsizetype end = i + 1;
            while (end < next.size() && !present.contains(next[end].key)) ++end;
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
            rows_.insert(i, end - i, Row());
            for (qsizetype j = i; j < end; ++j) rows_[j] = std::move(next[j]);
            endInsertRows();
            i = end;
            continue;
        }
        if (++moves > kMaxMoves) return reset(next);
        // The search needs no end check: the key is present, the rows before i are settled with
        // other keys, and row i was just compared, so it must lie further down.
        qsizetype from = i + 1;
        while (rows_[from].key != key) ++from;
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(i));
        rows_.move(from, i);
        endMoveRows();
        // A row can change its values as well as its place, so a moved row is compared too.
        update(i, next[i]);
        ++i;
    }
}

void KeyedListModel::reset(QList<Row>& next) {
    beginResetModel();
    rows_ = std::move(next);
    endResetModel();
}

// Announces just the roles whose values differ, and emits nothing for an unchanged row. Missing
// values of a short row compare as invalid variants instead of being read past the end.
void KeyedListModel::update(qsizetype row, Row& next) {
    QVariantList& current = rows_[row].values;
    QList<int> changed;
    for (qsizetype column = 0; column < roles_.size(); ++column) {
        if (current.value(column) != next.values.value(column))
            changed.append(Qt::UserRole + static_cast<int>(column));
    }
    if (changed.isEmpty()) return;
    current = std::move(next.values);
    const QModelIndex at = index(static_cast<int>(row));
    emit dataChanged(at, at, changed);
}

QVariant KeyedListModel::value(int row, const QString& role) const {
    if (row < 0 || row >= rows_.size()) return {};
    if (role == QLatin1String(kRowKeyRole)) return rows_[row].key;
    const qsizetype column = roles_.indexOf(role.toUtf8());
    if (column < 0) return {};
    return rows_[row].values.value(column);
}

int KeyedListModel::indexOf(const QString& key) const {
    for (qsizetype row = 0; row < rows_.size(); ++row)
        if (rows_[row].key == key) return static_cast<int>(row);
    return -1;
}

QString KeyedListModel::keyAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].key : QString();
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    // Columns count from Qt::UserRole, and the one after the last role is the row key. With three
    // roles, UserRole + 0 to + 2 give values and UserRole + 3 gives the key, matching roleNames().
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column > roles_.size())
        return {};
    const Row& row = rows_[index.row()];
    return column == roles_.size() ? QVariant(row.key) : row.values.value(column);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
    names.insert(Qt::UserRole + static_cast<int>(roles_.size()), kRowKeyRole);
    return names;
}

}  // namespace agent
