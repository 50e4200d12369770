// A read-only list model of rows that pages fill with display-ready values,
// so that QML only binds. A row's first value is the id of the record it
// shows; the model gives each row a unique key made from it (the "rowKey"
// role): the id itself, or, for a repeated or missing id, the id with its
// occurrence ("7#2", "#1"). A row's actions name it by that key, so they act
// on the record the row shows even where ids repeat.
//
// New rows are merged by key (removals, inserts, moves and dataChanged),
// never by a reset, so a list keeps its scroll position and focus across
// reloads.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace agent {

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    // Roles in the order of each row's values; the first one is the id.
    // The model adds "rowKey" after them.
    explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

    // The rows in the order of the records they show.
    void setRows(QList<QVariantList> rows);
    int count() const { return static_cast<int>(rows_.size()); }
    // The value of `role` in `row`; an invalid QVariant when either is unknown.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;
    // The row whose key is `key`, or -1: also the position of its record
    // among the records the rows were made from.
    Q_INVOKABLE int indexOf(const QString& key) const;
    QString keyAt(int row) const;

    // The unique keys that rows with these ids, in this order, get.
    static QStringList rowKeysOf(const QStringList& ids);
    static constexpr const char* kRowKeyRole = "rowKey";

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    struct Row {
        QString key;
        QVariantList values;
    };
    void merge(QList<Row>& next);
    void reset(QList<Row>& next);
    void update(qsizetype row, Row& next);

    QList<QByteArray> roles_;
    QList<Row> rows_;
};

// The record shown by the row whose key is `key`, among `records` (the
// records the rows were made from, in their order), or null.
template <class Record>
const Record* recordOfRow(const KeyedListModel& rows, const QList<Record>& records,
                          const QString& key) {
    const int at = rows.indexOf(key);
    return at >= 0 && at < records.size() ? &records[at] : nullptr;
}

}  // namespace agent
