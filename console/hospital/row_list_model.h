// A read-only list model of rows of values, one value per role, for the
// pages' lists. Pages fill it with display-ready values (titles, subtitles,
// addresses) so that QML only binds. Replacing the rows resets the model.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>

namespace agent {

class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    // Roles in the order of each row's values.
    explicit RowListModel(QList<QByteArray> roles, QObject* parent = nullptr);

    void setRows(QList<QVariantList> rows);
    int count() const { return static_cast<int>(rows_.size()); }
    // The value of `role` in `row`; an invalid QVariant when either is unknown.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    QList<QByteArray> roles_;
    QList<QVariantList> rows_;
};

}  // namespace agent
