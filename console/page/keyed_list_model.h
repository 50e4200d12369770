// A read-only list model whose rows carry a key: the value of the first role
// (an id). Pages fill it with display-ready values so that QML only binds.
// New rows are merged by key (removals, inserts, moves and dataChanged), never
// by a reset, so a list keeps its scroll position and focus across reloads.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>

namespace agent {

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    // Roles in the order of each row's values; the first one is the key.
    explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

    // Rows with the same key keep their place in the views; keys must be
    // unique (repeated keys make the model reset).
    void setRows(QList<QVariantList> rows);
    int count() const { return static_cast<int>(rows_.size()); }
    // The value of `role` in `row`; an invalid QVariant when either is unknown.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;
    // The row of `key`, or -1.
    Q_INVOKABLE int indexOf(const QString& key) const;
    QString keyAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    void merge(QList<QVariantList>& next);
    void reset(QList<QVariantList>& next);
    void update(qsizetype row, QVariantList& next);

    QList<QByteArray> roles_;
    QList<QVariantList> rows_;
};

}  // namespace agent
