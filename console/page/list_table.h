// What a list page shows of its rows, the way staff use a table: filtered by
// a search text over the rows' visible texts (every word must appear, case
// ignored), sorted by a column where one means something (a name, a fee, a
// date, a step), counted, copied a row at a time and exported as CSV. It is a
// proxy over the page's keyed rows, so it follows their merges without
// rebuilding the list's delegates.
//
// The search text and the sort are remembered per page for as long as the
// console runs: a page made again (a tab left and shown anew) starts with
// them.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QCollator>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "page/keyed_list_model.h"

namespace agent {

class ListTable : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Rows shown, and all rows.
    Q_PROPERTY(int count READ count NOTIFY countsChanged)
    Q_PROPERTY(int total READ total NOTIFY countsChanged)
    // Empty while the rows were never loaded: a list that is loading or
    // failed to load has no count, it is not a list of none. Records that
    // could not be shown are counted too.
    Q_PROPERTY(QString countText READ countText NOTIFY countsChanged)
    // "默认顺序" (the order sent) first, then the sortable columns' headers.
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY columnsChanged)
    Q_PROPERTY(int sortChoice READ sortChoice WRITE setSortChoice NOTIFY sortChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending WRITE setSortDescending NOTIFY sortChanged)
    // False while the rows are older than a change made elsewhere: the list
    // shows them but their controls take no press until the reload is in.
    Q_PROPERTY(bool rowsCurrent READ rowsCurrent NOTIFY rowsCurrentChanged)

  public:
    struct Column {
        QByteArray role;
        QString header;
        bool sortable = false;
    };

    explicit ListTable(KeyedListModel* rows, QObject* parent = nullptr);

    // The visible columns: what the search looks in, what a copy and an
    // export hold, and what can be sorted. Without them, every text role
    // but the key and the colours ("...Color") counts, headed by its role name.
    void setColumns(const QList<Column>& columns);
    // What an export holds when it is more than the visible columns (whole
    // texts a row only shows the start of, fields a row leaves out).
    void setExportColumns(const QList<Column>& columns);
    // The page this table remembers its search and sort for; restores them.
    void setMemoryKey(const QString& key);
    bool hasMemoryKey() const { return !memoryKey_.isEmpty(); }
    // Forgets what every page remembered (tests start clean with it).
    static void forgetAll();

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    int count() const { return rowCount(); }
    int total() const { return sourceModel()->rowCount(); }
    QString countText() const;
    // Whether the rows came from a successful load; true unless a page says
    // otherwise (ListPageViewModel does, until its first load succeeds).
    void setRowsLoaded(bool loaded);
    // How many records of the rows' answer could not be shown.
    void setUnreadableCount(int count);
    bool rowsCurrent() const { return rowsCurrent_; }
    void setRowsCurrent(bool current);
    QStringList sortLabels() const;
    int sortChoice() const { return sortChoice_; }
    void setSortChoice(int choice);
    bool sortDescending() const { return sortDescending_; }
    void setSortDescending(bool descending);

    // The visible texts of a shown row, tab-separated.
    Q_INVOKABLE QString rowText(int row) const;
    // Puts rowText on the clipboard.
    Q_INVOKABLE void copyRow(int row) const;
    // The rows shown, in their shown order, as a CSV file of the export
    // columns (the visible ones unless set).
    QByteArray csv() const;
    // Writes csv() to a local file and says so in a snack bar; a failed
    // write says that instead and returns false.
    Q_INVOKABLE bool exportTo(const QUrl& file) const;
    // The same for a path as typed: absolute as it stands, "~/" in the
    // home folder, anything else in exportFolder(); ".csv" is added to a
    // name without a suffix.
    Q_INVOKABLE bool exportToPath(const QString& typed) const;
    Q_INVOKABLE QString exportPathOf(const QString& typed) const;
    // Where an export is offered: the folder of the last one, else the
    // user's documents, else (no such folder) the home folder.
    Q_INVOKABLE QUrl exportFolder() const;
    Q_INVOKABLE QUrl suggestedExportFile(const QString& name) const;
    Q_INVOKABLE QString suggestedExportPath(const QString& name) const;
    // Asks the page for its rows again.
    Q_INVOKABLE void reload() { emit reloadRequested(); }

  signals:
    void searchTextChanged();
    void countsChanged();
    void columnsChanged();
    void sortChanged();
    void reloadRequested();
    void rowsCurrentChanged();

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    struct ResolvedColumn {
        int role;
        QString header;
        bool sortable;
    };
    QList<ResolvedColumn> columnsInUse() const;
    QStringList cellsOf(int sourceRow, const QList<ResolvedColumn>& columns) const;
    QList<ResolvedColumn> sortableColumns() const;
    void applySort();
    void remember() const;

    KeyedListModel* rows_;
    bool rowsLoaded_ = true;
    int unreadableCount_ = 0;
    bool rowsCurrent_ = true;
    QList<ResolvedColumn> resolve(const QList<Column>& columns) const;
    QList<ResolvedColumn> columns_;
    QList<ResolvedColumn> exportColumns_;
    // Derived once from the first rows when the page names no columns.
    mutable QList<ResolvedColumn> derivedColumns_;
    QString memoryKey_;
    QString searchText_;
    QStringList searchWords_;
    int sortChoice_ = 0;
    bool sortDescending_ = false;
    QCollator collator_;
};

}  // namespace agent
