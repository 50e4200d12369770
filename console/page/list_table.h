// What a list page shows of its rows, the way staff use a table: filtered by
// a search text (every word must appear, case ignored) and by the page's
// filters, sorted by a column where one means something (a name, a fee, a
// date, a step) in either direction, counted, copied a row at a time and
// exported as CSV. It is a proxy over the page's keyed rows, so it follows
// their merges without rebuilding the list's delegates.
//
// The search looks in every field a record carries where the page's rows
// hold a `searchText` role (see row_search_text.h), else in the visible
// cells. A row found by a field it does not show says which, in its
// `matchedField` role. A long list is searched on a worker thread and the
// result applied in one step, so typing never waits for it; the newest
// search wins.
//
// The search text, the filters and the sort are remembered per page for as
// long as the console runs: a page made again (a tab left and shown anew)
// starts with them.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QCollator>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <vector>

#include "page/keyed_list_model.h"
#include "page/row_matcher.h"

namespace agent {

// The texts of a cell's list: of badges ({text, color} each) or of plain
// values, the empty ones left out. A list cell searches, filters, sorts and
// exports as these.
QStringList itemTextsOf(const QVariantList& items);

class ListTable : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its list page")

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // True while the rows shown are not yet those of the newest search text
    // or filters (a long list is searched off the frame).
    Q_PROPERTY(bool searchPending READ searchPending NOTIFY searchPendingChanged)
    // The page's filters, for QML: each {label, role, kind ("choice" or "dates"),
    // options (the first one "全部", then the values the rows hold),
    // choice (the index of the chosen option), from, to (ISO days or empty),
    // text (what the filter is set to, for its button)}.
    Q_PROPERTY(QVariantList filters READ filters NOTIFY filtersChanged)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY filtersChanged)
    // What an empty result says: nothing matched the search or the filters.
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY filtersChanged)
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
    // The roles of the columns that can be sorted.
    Q_PROPERTY(QStringList sortRoles READ sortRoles NOTIFY columnsChanged)
    // The role of the column the rows are sorted by; empty for the order sent.
    Q_PROPERTY(QString sortColumn READ sortColumn NOTIFY sortChanged)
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
    ~ListTable() override;

    // Up to this many rows are searched at once in the setter (well under a
    // millisecond); longer lists are searched on a worker thread.
    static constexpr int kRowsSearchedAtOnce = 2000;
    // The role a row that was found by a field it does not show names that
    // field in ("订单编号:A2024…"); empty otherwise.
    static constexpr int kMatchedFieldRole = Qt::UserRole + 1000;

    // The visible columns: what the search looks in, what a copy and an
    // export hold, and what can be sorted. Without them, every text role
    // but the key and the colours ("...Color") counts, headed by its role name.
    void setColumns(const QList<Column>& columns);
    // What an export holds when it is more than the visible columns (whole
    // texts a row only shows the start of, fields a row leaves out).
    void setExportColumns(const QList<Column>& columns);
    // The filters the page offers, in the order they show.
    void setFilters(QList<ListFilter> filters);
    // The page this table remembers its search, filters and sort for;
    // restores them.
    void setMemoryKey(const QString& key);
    bool hasMemoryKey() const { return !memoryKey_.isEmpty(); }
    // Forgets what every page remembered (tests start clean with it).
    static void forgetAll();

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool searchPending() const { return searchPending_; }
    QVariantList filters() const;
    int activeFilterCount() const;
    QString noMatchText() const;
    // `option`: an index into the filter's options; 0 shows every row.
    Q_INVOKABLE void setFilterChoice(int filter, int option);
    // ISO days; an empty one leaves that end open.
    Q_INVOKABLE void setFilterDates(int filter, const QString& from, const QString& to);
    Q_INVOKABLE void clearFilters();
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
    QString sortColumn() const;
    QStringList sortRoles() const;
    // A press on a column's header: sorts by it ascending, or reverses the
    // direction when the rows are sorted by it already.
    Q_INVOKABLE void sortByColumn(const QString& role);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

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
    void searchPendingChanged();
    void filtersChanged();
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
    // Asks for the rows of the newest search text and filters.
    void requestMatch();
    void applyMatch(const RowQuery& query, std::vector<char> verdicts);
    // How many rows `next` shows or hides that the shown verdicts do not.
    int changedRows(const std::vector<char>& next) const;
    static constexpr int kRowsChangedOneByOne = 500;
    void rowsChanging();
    void announceFilterOptions();
    RowFacts factsOf(int sourceRow) const;
    std::shared_ptr<const QList<RowFacts>> snapshot() const;
    QStringList optionsOf(int filter) const;
    QString filterText(int filter) const;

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
    QList<ListFilter> filters_;
    QList<int> filterRoles_;
    QList<FilterSetting> filterSettings_;
    // The role of the rows' search texts, -1 without one.
    int searchRole_ = -1;
    // The query the shown rows follow, and their verdicts, by source row
    // (empty while they do not cover the rows as they are).
    RowQuery applied_;
    std::vector<char> verdicts_;
    bool searchPending_ = false;
    // What the rows can be found by, made when first needed after a change.
    mutable std::shared_ptr<const QList<RowFacts>> snapshot_;
    bool optionsAnnounced_ = true;
    // The newest search asked for; a worker gives up once it changes.
    std::shared_ptr<std::atomic<int>> generation_;
    int sortChoice_ = 0;
    bool sortDescending_ = false;
    QCollator collator_;
};

}  // namespace agent
