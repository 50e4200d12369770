/*
 * Filters, sorts, counts and exports the rows of a list model, as a layer over
 * QSortFilterProxyModel. A changed search text or filter goes through requestMatch, which judges a
 * snapshot of the rows' texts at once or on a pool thread; applyMatch then stores the verdicts
 * that filterAcceptsRow reads. A change in the source rows drops snapshot and verdicts, and rows
 * are judged singly until the next match. Settings live in a process-wide store by page key.
 * Columns have to be set before that key, because a remembered sort is clamped to the sortable
 * columns present.
 */
#include "page/list_table.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPromise>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QVariantMap>
#include <algorithm>

#include "page/csv_text.h"
#include "page/row_search_text.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

// What one page key stores. The sort is kept as a position among the sortable columns, not as a
// role, so it means the same column only while the page names its columns in the same order.
struct Remembered {
    QString searchText;
    int sortChoice = 0;
    bool sortDescending = false;
    // By the filter's role.
    QHash<QByteArray, FilterSetting> filters;
};

constexpr const char* kSearchTextRole = "searchText";

// One folder for all tables of the process; exportTo sets it after a successful write, and
// exportFolder checks that it still exists.
QString& lastExportFolder() {
    static QString folder;
    return folder;
}

// Shared by all tables and handed out by reference, so callers change the store itself. No lock
// guards it: it belongs to the thread the tables live on.
QHash<QString, Remembered>& memory() {
    static QHash<QString, Remembered> remembered;
    return remembered;
}

// Flattens a cell to one line: both kinds of list are joined with a space, so badges "A" and "B"
// search and export as "A B".
QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u' ');
    if (value.typeId() == QMetaType::QVariantList) return itemTextsOf(value.toList()).join(u' ');
    return value.toString();
}

// A list of badges does not count as text here, so columnsInUse derives no column from one.
bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList;
}

// A filter's values in a row: its text, or the texts of its list of badges.
QStringList filterValuesOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) {
        const QString text = textOf(value);
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    return itemTextsOf(value.toList());
}

// Both ends open reads "全部", the same day twice reads as that day, and an open end becomes an
// ellipsis: from 2024-05-01 with no end gives "2024-05-01 至 …".
QString dayRangeText(const FilterSetting& setting) {
    if (setting.from.isEmpty() && setting.to.isEmpty()) return QStringLiteral("全部");
    if (setting.from == setting.to) return setting.from;
    return (setting.from.isEmpty() ? QStringLiteral("…") : setting.from) + QStringLiteral(" 至 ") +
           (setting.to.isEmpty() ? QStringLiteral("…") : setting.to);
}

}  // namespace

// A map gives its "text" entry and anything else its own string. Empty texts are dropped, so the
// result can be shorter than the input and its positions do not match the items'.
QStringList itemTextsOf(const QVariantList& items) {
    QStringList texts;
    texts.reserve(items.size());
    for (const QVariant& item : items) {
        const QString text = item.typeId() == QMetaType::QVariantMap
                                 ? item.toMap().value(QStringLiteral("text")).toString()
                                 : item.toString();
        if (!text.isEmpty()) texts.append(text);
    }
    return texts;
}

ListTable::ListTable(KeyedListModel* rows, QObject* parent)
    : QSortFilterProxyModel(parent),
      rows_(rows),
      collator_(QLocale(QLocale::Chinese, QLocale::China)) {
    // Digits compare by value, so "第2期" sorts before "第10期".
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    // Looked up once, so the rows need their role names before the table is made. With -1, factsOf
    // falls back to the visible cells.
    searchRole_ = rows->roleNames().key(kSearchTextRole, -1);
    // Held by shared pointer because a worker may still read the number after this table is
    // destroyed.
    generation_ = std::make_shared<std::atomic<int>>(0);
    // Connected before the proxy's own handlers, so that the verdicts of the
    // rows as they were are gone before the proxy asks about the new ones.
    connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this, &ListTable::rowsChanging);
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ListTable::rowsChanging);
    connect(rows, &QAbstractItemModel::rowsAboutToBeMoved, this, &ListTable::rowsChanging);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, &ListTable::rowsChanging);
    connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListTable::rowsChanging);
    connect(rows, &QAbstractItemModel::dataChanged, this, &ListTable::rowsChanging);
    setSourceModel(rows);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &ListTable::countsChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ListTable::countsChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &ListTable::countsChanged);
    // The total changes with the rows even when none of them is shown.
    connect(rows, &KeyedListModel::countChanged, this, &ListTable::countsChanged);
}

ListTable::~ListTable() {
    // A worker still searching gives up.
    generation_->fetch_add(1);
}

// Turns role names into role numbers by a reverse lookup. An unknown role stops a debug build; a
// release build leaves that column out, so the result may be shorter than the input.
QList<ListTable::ResolvedColumn> ListTable::resolve(const QList<Column>& columns) const {
    const QHash<int, QByteArray> names = rows_->roleNames();
    QList<ResolvedColumn> resolved;
    for (const Column& column : columns) {
        const int role = names.key(column.role, -1);
        Q_ASSERT_X(role >= 0, "ListTable::setColumns", column.role.constData());
        if (role >= 0) resolved.append({role, column.header, column.sortable});
    }
    return resolved;
}

void ListTable::setExportColumns(const QList<Column>& columns) {
    exportColumns_ = resolve(columns);
}

void ListTable::setColumns(const QList<Column>& columns) {
    columns_ = resolve(columns);
    emit columnsChanged();
    invalidate();
}

// Keeps filters_, filterRoles_ and filterSettings_ parallel: index i means the same filter in all
// three, which is why an unknown role is skipped before anything is appended. Settings are
// restored here as well as in setMemoryKey, so those two calls may come in either order.
void ListTable::setFilters(QList<ListFilter> filters) {
    const QHash<int, QByteArray> names = rows_->roleNames();
    filters_.clear();
    filterRoles_.clear();
    for (ListFilter& filter : filters) {
        const int role = names.key(filter.role, -1);
        Q_ASSERT_X(role >= 0, "ListTable::setFilters", filter.role.constData());
        if (role < 0) continue;
        filters_.append(std::move(filter));
        filterRoles_.append(role);
    }
    const Remembered remembered = memory().value(memoryKey_);
    filterSettings_.clear();
    for (const ListFilter& filter : filters_)
        filterSettings_.append(remembered.filters.value(filter.role));
    // The facts hold one list of values per filter, in filter order, so a snapshot made for the
    // former filters would be read at the wrong indexes.
    snapshot_.reset();
    emit filtersChanged();
    requestMatch();
}

// Assigns the members directly instead of calling the setters: each setter calls remember, which
// would overwrite the stored entry with a half-restored state. It also leaves a single match and a
// single sort to run at the end.
void ListTable::setMemoryKey(const QString& key) {
    memoryKey_ = key;
    const Remembered remembered = memory().value(key);
    // A choice beyond the present columns is pulled back: 4 remembered with 3 sortable columns
    // becomes 3, and with no columns set yet it becomes 0.
    sortChoice_ = qBound(0, remembered.sortChoice, static_cast<int>(sortableColumns().size()));
    sortDescending_ = remembered.sortDescending;
    for (qsizetype i = 0; i < filters_.size(); ++i)
        filterSettings_[i] = remembered.filters.value(filters_[i].role);
    searchText_ = remembered.searchText;
    emit searchTextChanged();
    emit filtersChanged();
    requestMatch();
    applySort();
    emit sortChanged();
}

// Tables that already exist keep their current settings and store them again at their next change.
void ListTable::forgetAll() {
    memory().clear();
}

void ListTable::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    remember();
    emit searchTextChanged();
    requestMatch();
}

QVariantList ListTable::filters() const {
    QVariantList list;
    for (qsizetype i = 0; i < filters_.size(); ++i) {
        const FilterSetting& setting = filterSettings_[i];
        const bool dates = filters_[i].kind == ListFilter::Kind::DateRange;
        // A date filter has no options, so the indexOf below gives -1 and its choice is reported
        // as 0. For a choice filter this call may build the snapshot, which reads every row.
        const QStringList options = dates ? QStringList() : optionsOf(static_cast<int>(i));
        list.append(QVariantMap{
            {QStringLiteral("label"), filters_[i].label},
            {QStringLiteral("role"), QString::fromUtf8(filters_[i].role)},
            {QStringLiteral("kind"), dates ? QStringLiteral("dates") : QStringLiteral("choice")},
            {QStringLiteral("options"), options},
            {QStringLiteral("choice"), std::max<qsizetype>(0, options.indexOf(setting.choice))},
            {QStringLiteral("from"), setting.from},
            {QStringLiteral("to"), setting.to},
            {QStringLiteral("active"), setting.active()},
            {QStringLiteral("text"), filterText(static_cast<int>(i))},
        });
    }
    return list;
}

int ListTable::activeFilterCount() const {
    return static_cast<int>(std::count_if(filterSettings_.begin(), filterSettings_.end(),
                                          [](const FilterSetting& s) { return s.active(); }));
}

QString ListTable::noMatchText() const {
    return activeFilterCount() > 0 ? QStringLiteral("没有符合搜索和筛选的行")
                                   : QStringLiteral("没有符合搜索的行");
}

// Stores the option's text rather than its index, because the options come from the rows and their
// positions shift when rows change.
void ListTable::setFilterChoice(int filter, int option) {
    if (filter < 0 || filter >= filters_.size()) return;
    const QStringList options = optionsOf(filter);
    FilterSetting& setting = filterSettings_[filter];
    // Option 0 and any index outside the list both clear the filter: with 4 options, 1 to 3 pick a
    // value and 7 means no choice.
    const QString choice = option > 0 && option < options.size() ? options[option] : QString();
    if (choice == setting.choice) return;
    setting.choice = choice;
    remember();
    emit filtersChanged();
    requestMatch();
}

void ListTable::setFilterDates(int filter, const QString& from, const QString& to) {
    if (filter < 0 || filter >= filters_.size()) return;
    FilterSetting& setting = filterSettings_[filter];
    if (setting.from == from && setting.to == to) return;
    setting.from = from;
    setting.to = to;
    remember();
    emit filtersChanged();
    requestMatch();
}

void ListTable::clearFilters() {
    if (activeFilterCount() == 0) return;
    for (FilterSetting& setting : filterSettings_) setting = {};
    remember();
    emit filtersChanged();
    requestMatch();
}

void ListTable::setRowsLoaded(bool loaded) {
    if (loaded == rowsLoaded_) return;
    rowsLoaded_ = loaded;
    emit countsChanged();
}

void ListTable::setRowsCurrent(bool current) {
    if (current == rowsCurrent_) return;
    rowsCurrent_ = current;
    emit rowsCurrentChanged();
}

void ListTable::setUnreadableCount(int count) {
    if (count == unreadableCount_) return;
    unreadableCount_ = count;
    emit countsChanged();
}

// With 120 rows, 30 of them shown and 2 unreadable records, this gives "显示 30 行，共 120 行，另有 2
// 条记录无法显示". The unreadable records are not part of the total.
QString ListTable::countText() const {
    if (!rowsLoaded_) return {};
    QString shown = count() == total()
                        ? QStringLiteral("共 %1 行").arg(total())
                        : QStringLiteral("显示 %1 行，共 %2 行").arg(count()).arg(total());
    if (unreadableCount_ == 0) return shown;
    return shown + QStringLiteral("，另有 %1 条记录无法显示").arg(unreadableCount_);
}

// The positions match sortChoice_: label 0 is the order sent, label n is sortable column n - 1.
QStringList ListTable::sortLabels() const {
    QStringList labels{QStringLiteral("默认顺序")};
    for (const ResolvedColumn& column : sortableColumns()) labels.append(column.header);
    return labels;
}

void ListTable::setSortChoice(int choice) {
    choice = qBound(0, choice, static_cast<int>(sortableColumns().size()));
    if (choice == sortChoice_) return;
    sortChoice_ = choice;
    applySort();
    remember();
    emit sortChanged();
}

// While the rows are in the order sent, the direction is stored but changes nothing visible; it
// takes effect once setSortChoice picks a column.
void ListTable::setSortDescending(bool descending) {
    if (descending == sortDescending_) return;
    sortDescending_ = descending;
    applySort();
    remember();
    emit sortChanged();
}

QString ListTable::sortColumn() const {
    if (sortChoice_ == 0) return {};
    // Choices count from 1 and columns from 0, so choice 2 reads column 1. The at() call needs a
    // choice that fits the present columns.
    return QString::fromUtf8(rows_->roleNames().value(sortableColumns().at(sortChoice_ - 1).role));
}

QStringList ListTable::sortRoles() const {
    const QHash<int, QByteArray> names = rows_->roleNames();
    QStringList roles;
    for (const ResolvedColumn& column : sortableColumns())
        roles.append(QString::fromUtf8(names.value(column.role)));
    return roles;
}

// Choice and direction are set together before one applySort, so a view sees one sort and one
// signal. A role that is not sortable matches nothing and leaves the sort as it is.
void ListTable::sortByColumn(const QString& role) {
    const QList<ResolvedColumn> sortable = sortableColumns();
    const QByteArray name = role.toUtf8();
    const QHash<int, QByteArray> names = rows_->roleNames();
    for (qsizetype i = 0; i < sortable.size(); ++i) {
        if (names.value(sortable[i].role) != name) continue;
        if (sortChoice_ == i + 1) {
            setSortDescending(!sortDescending_);
            return;
        }
        sortChoice_ = static_cast<int>(i + 1);
        sortDescending_ = false;
        applySort();
        remember();
        emit sortChanged();
        return;
    }
}

// Computes the matched field on demand: the first hidden field, in field order, that contains any
// of the words. It uses the applied query, not the newest search text, so the note fits the rows
// on screen while a worker is still searching.
QVariant ListTable::data(const QModelIndex& index, int role) const {
    if (role != kMatchedFieldRole) return QSortFilterProxyModel::data(index, role);
    if (applied_.words.isEmpty() || searchRole_ < 0) return QString();
    const RowSearchText search =
        rows_->data(mapToSource(index), searchRole_).value<RowSearchText>();
    for (const QString& field : search.hiddenFields)
        for (const QString& word : applied_.words)
            if (field.contains(word, Qt::CaseInsensitive)) return field;
    return QString();
}

QHash<int, QByteArray> ListTable::roleNames() const {
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(kMatchedFieldRole, "matchedField");
    return names;
}

QString ListTable::rowText(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    // The argument is a shown row, while cellsOf reads source rows: after a sort, shown row 0 may
    // be source row 7.
    return cellsOf(mapToSource(index(row, 0)).row(), columnsInUse()).join(u'\t');
}

void ListTable::copyRow(int row) const {
    const QString text = rowText(row);
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    showSnackBar(QStringLiteral("已复制"));
}

// Walks the shown rows and maps each one back to its source, so the search, the filters and the
// sort all carry over to the file.
QByteArray ListTable::csv() const {
    const QList<ResolvedColumn> columns =
        exportColumns_.isEmpty() ? columnsInUse() : exportColumns_;
    QStringList header;
    for (const ResolvedColumn& column : columns) header.append(column.header);
    QList<QStringList> cells;
    cells.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        cells.append(cellsOf(mapToSource(index(row, 0)).row(), columns));
    return csvFile(header, cells);
}

bool ListTable::exportTo(const QUrl& file) const {
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and puts it in place at commit. When a step fails, the
    // later ones are skipped and an existing file of that name keeps its content.
    const bool written = out.open(QIODevice::WriteOnly) && out.write(csv()) >= 0 && out.commit();
    showSnackBar(written ? QStringLiteral("已导出 %1 行到 %2").arg(rowCount()).arg(path)
                         : QStringLiteral("导出失败：无法写入 %1").arg(path));
    if (written) lastExportFolder() = QFileInfo(path).absolutePath();
    return written;
}

bool ListTable::exportToPath(const QString& typed) const {
    const QString path = exportPathOf(typed);
    if (path.isEmpty()) {
        showSnackBar(QStringLiteral("请输入保存位置"));
        return false;
    }
    return exportTo(QUrl::fromLocalFile(path));
}

// The tilde and relative forms are made absolute first, then the suffix is looked at: "~/a"
// becomes a.csv in the home folder, "月报" becomes 月报.csv in the export folder, and "a.txt" keeps
// its own suffix.
QString ListTable::exportPathOf(const QString& typed) const {
    QString path = typed.trimmed();
    if (path.isEmpty()) return {};
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    else if (QDir::isRelativePath(path))
        path = QDir(exportFolder().toLocalFile()).filePath(path);
    // A folder alone (ending in "/") cannot be written: nothing is added to it.
    if (!path.endsWith(u'/') && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    return QDir::cleanPath(path);
}

QUrl ListTable::exportFolder() const {
    // Checked again at each call because the folder may have been removed or unmounted since the
    // last export.
    if (!lastExportFolder().isEmpty() && QFileInfo(lastExportFolder()).isDir())
        return QUrl::fromLocalFile(lastExportFolder());
    // A fresh account may have no documents folder yet: offering it would
    // fail the first export.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QUrl::fromLocalFile(documents);
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl ListTable::suggestedExportFile(const QString& name) const {
    return QUrl::fromLocalFile(suggestedExportPath(name));
}

QString ListTable::suggestedExportPath(const QString& name) const {
    return QDir(exportFolder().toLocalFile()).filePath(name + QStringLiteral(".csv"));
}

// Follows applied_, not the newest search, so that the rows stay consistent until applyMatch swaps
// query and verdicts together. After rowsChanging has cleared the verdicts, every row takes the
// last path.
bool ListTable::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (applied_.matchesEverything()) return true;
    if (sourceRow < static_cast<int>(verdicts_.size()))
        return verdicts_[static_cast<size_t>(sourceRow)] != 0;
    // A row that came after the verdicts: decided on its own.
    return rowPasses(factsOf(sourceRow), applied_);
}

// Collects the current words and filter settings into one query and gets its verdicts in one of
// three ways: none needed when the query lets everything through, matched here for a short list,
// or matched on the thread pool for a long one.
void ListTable::requestMatch() {
    RowQuery query;
    query.words = searchWordsOf(searchText_);
    for (qsizetype i = 0; i < filters_.size(); ++i) {
        query.kinds.append(filters_[i].kind);
        query.settings.append(filterSettings_[i]);
    }
    // fetch_add returns the old value, so going from 4 to 5 makes this search number 5. It is
    // raised before the path is chosen, so that a search answered at once also retires a worker
    // still running for an older one.
    const int mine = generation_->fetch_add(1) + 1;
    // A list of 2000 rows is still matched here, one of 2001 goes to a worker. Empty verdicts
    // stand for "every row", and in that case no snapshot is built.
    if (query.matchesEverything() || rows_->rowCount() <= kRowsSearchedAtOnce) {
        std::vector<char> verdicts;
        if (!query.matchesEverything())
            verdicts = matchRows(*snapshot(), query, *generation_, mine);
        applyMatch(query, std::move(verdicts));
        return;
    }
    // Stays set when a newer search overtakes a running one, so the signal is sent once;
    // applyMatch clears it when an answer is finally applied.
    if (!searchPending_) {
        searchPending_ = true;
        emit searchPendingChanged();
    }
    // The worker reads only its own copies: the snapshot is never changed
    // once made, the query is copied, and the generation is shared.
    std::shared_ptr<const QList<RowFacts>> rows = snapshot();
    // QPromise can only be moved, while the pool's task has to be copyable, hence the shared
    // pointer.
    auto promise = std::make_shared<QPromise<std::vector<char>>>();
    QFuture<std::vector<char>> future = promise->future();
    promise->start();
    // Runs on this object's thread, never once it is gone, and never inside
    // this call: it is attached before the worker starts, so it is posted.
    future.then(this, [this, rows, query, mine](const std::vector<char>& verdicts) {
        if (generation_->load() != mine) return;  // a newer search is on its way
        // Comparing pointers is enough: a row change resets snapshot_, and a new snapshot cannot
        // get the old address while this closure still holds the old one. Verdicts are by source
        // row, so applying them to changed rows would hide the wrong ones.
        if (rows != snapshot_) {                  // the rows changed meanwhile
            requestMatch();
            return;
        }
        applyMatch(query, verdicts);
    });
    // Captures no pointer to the table, which may be gone before the worker ends. A worker that
    // gave up still delivers a result; the generation check above discards it.
    QThreadPool::globalInstance()->start([promise, rows, query, generation = generation_, mine] {
        promise->addResult(matchRows(*rows, query, *generation, mine));
        promise->finish();
    });
}

// Both comparisons come first because they need the old query and verdicts. The new ones are then
// stored before the proxy is invalidated, since that makes it call filterAcceptsRow, which reads
// them.
void ListTable::applyMatch(const RowQuery& query, std::vector<char> verdicts) {
    const bool wordsChanged = query.words != applied_.words;
    const bool fewChange = changedRows(verdicts) <= kRowsChangedOneByOne;
    applied_ = query;
    verdicts_ = std::move(verdicts);
    // The proxy tells a view of every row that comes or goes, which for
    // thousands of rows costs far more than laying out the rows anew.
    if (fewChange)
        invalidateFilter();
    else
        invalidate();
    // Rows that stay shown may now match by another field. The proxy knows nothing of this
    // computed role, so the views have to be told here.
    if (wordsChanged && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {kMatchedFieldRole});
    if (searchPending_) {
        searchPending_ = false;
        emit searchPendingChanged();
    }
    emit countsChanged();
}

// Going from shown, shown, hidden to shown, hidden, shown counts 2. Where either set of verdicts
// does not cover the present rows, the row count is returned as the upper bound, so a long list is
// laid out anew and one of up to 500 rows is still updated row by row.
int ListTable::changedRows(const std::vector<char>& next) const {
    const int rows = rows_->rowCount();
    const bool wasAll = applied_.matchesEverything();
    if (!wasAll && verdicts_.size() != static_cast<size_t>(rows)) return rows;
    if (!next.empty() && next.size() != static_cast<size_t>(rows)) return rows;
    int changed = 0;
    for (size_t row = 0; row < static_cast<size_t>(rows); ++row) {
        const bool before = wasAll || verdicts_[row] != 0;
        const bool after = next.empty() || next[row] != 0;
        changed += before != after;
    }
    return changed;
}

// Starts no new match: filterAcceptsRow judges changed rows by itself, and a running worker's
// answer is caught by the snapshot comparison in requestMatch.
void ListTable::rowsChanging() {
    verdicts_.clear();
    snapshot_.reset();
    announceFilterOptions();
}

void ListTable::announceFilterOptions() {
    if (filters_.isEmpty() || !optionsAnnounced_) return;
    // Once for a whole merge, however many rows it changes.
    optionsAnnounced_ = false;
    // Queued because rowsChanging mostly runs before the model has changed. A view reading the
    // filters right then would build a snapshot of the old rows, and that snapshot would outlive
    // the change.
    QMetaObject::invokeMethod(
        this,
        [this] {
            optionsAnnounced_ = true;
            emit filtersChanged();
        },
        Qt::QueuedConnection);
}

// Gathers what one row can be matched by. `lowered` tells the matcher that the text is in lower
// case already, which holds only for the rows' own search text; joined cells keep their case, with
// a line break between them so that one cell's text does not run into the next.
RowFacts ListTable::factsOf(int sourceRow) const {
    const QModelIndex at = rows_->index(sourceRow);
    RowFacts facts;
    if (searchRole_ >= 0) {
        facts.text = rows_->data(at, searchRole_).value<RowSearchText>().lowered;
        facts.lowered = true;
    } else {
        facts.text = cellsOf(sourceRow, columnsInUse()).join(u'\n');
    }
    facts.filterValues.reserve(filters_.size());
    for (qsizetype i = 0; i < filters_.size(); ++i) {
        QStringList values = filterValuesOf(rows_->data(at, filterRoles_[i]));
        // Values become the texts the filter shows for them, and a value without an entry stays as
        // it is. Options and stored choices therefore compare display texts, not raw values.
        for (QString& value : values) value = filters_[i].valueTexts.value(value, value);
        facts.filterValues.append(std::move(values));
    }
    return facts;
}

// Built in one pass over all rows and kept until reset. A change replaces the pointer and leaves
// the list alone, because a worker may be reading it.
std::shared_ptr<const QList<RowFacts>> ListTable::snapshot() const {
    if (snapshot_) return snapshot_;
    auto rows = std::make_shared<QList<RowFacts>>();
    rows->reserve(rows_->rowCount());
    for (int row = 0; row < rows_->rowCount(); ++row) rows->append(factsOf(row));
    snapshot_ = std::move(rows);
    return snapshot_;
}

// Draws on all rows, not just those shown, so choosing one value does not remove the others from
// the list.
QStringList ListTable::optionsOf(int filter) const {
    // Few values among many rows: told apart first, then sorted.
    QSet<QString> distinct;
    for (const RowFacts& row : *snapshot())
        for (const QString& value : row.filterValues.value(filter)) distinct.insert(value);
    const QString& chosen = filterSettings_[filter].choice;
    QStringList values(distinct.begin(), distinct.end());
    std::sort(values.begin(), values.end(),
              [this](const QString& a, const QString& b) { return collator_.compare(a, b) < 0; });
    // A chosen value that no row holds any more stays on offer, at the end, so that the filter
    // still shows what it is set to.
    if (!chosen.isEmpty() && !distinct.contains(chosen)) values.append(chosen);
    values.prepend(QStringLiteral("全部"));
    return values;
}

QString ListTable::filterText(int filter) const {
    const FilterSetting& setting = filterSettings_[filter];
    if (filters_[filter].kind == ListFilter::Kind::DateRange) return dayRangeText(setting);
    return setting.choice.isEmpty() ? QStringLiteral("全部") : setting.choice;
}

// If either side is text, both compare by the Chinese collator; otherwise by value, so a number 9
// comes before 10. Values that cannot be ordered count as neither less nor greater. Descending
// order is left to the proxy.
bool ListTable::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    if (isText(a) || isText(b)) return collator_.compare(textOf(a), textOf(b)) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

QList<ListTable::ResolvedColumn> ListTable::columnsInUse() const {
    if (!columns_.isEmpty()) return columns_;
    // Without rows nothing is derived and the next call tries again. Once derived, the columns
    // stay, with their types judged by the first row alone.
    if (derivedColumns_.isEmpty() && rows_->rowCount() > 0) {
        const QHash<int, QByteArray> names = rows_->roleNames();
        QList<int> roles = names.keys();
        // A hash returns its keys in no fixed order; sorting gives stable columns and makes the
        // skipped first role the lowest-numbered one.
        std::sort(roles.begin(), roles.end());
        for (int role : roles.mid(1))
            if (isText(rows_->data(rows_->index(0), role)) &&
                !names.value(role).endsWith("Color") &&
                names.value(role) != KeyedListModel::kRowKeyRole)
                derivedColumns_.append({role, QString::fromUtf8(names.value(role)), false});
    }
    return derivedColumns_;
}

QStringList ListTable::cellsOf(int sourceRow, const QList<ResolvedColumn>& columns) const {
    QStringList cells;
    cells.reserve(columns.size());
    for (const ResolvedColumn& column : columns)
        cells.append(textOf(rows_->data(rows_->index(sourceRow), column.role)));
    return cells;
}

// Reads columns_ rather than columnsInUse, so a page that names no columns offers no sort.
QList<ListTable::ResolvedColumn> ListTable::sortableColumns() const {
    QList<ResolvedColumn> sortable;
    for (const ResolvedColumn& column : columns_)
        if (column.sortable) sortable.append(column);
    return sortable;
}

void ListTable::applySort() {
    if (sortChoice_ == 0) {
        // Column -1 puts the proxy back in the source's order.
        sort(-1);
        return;
    }
    setSortRole(sortableColumns().at(sortChoice_ - 1).role);
    // The list model has a single column, so the proxy sorts column 0 and the sort role set above
    // decides what lessThan compares.
    sort(0, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Replaces the whole entry of this page key. Inactive filters are left out, and a missing one
// comes back as a default setting on restore.
void ListTable::remember() const {
    if (memoryKey_.isEmpty()) return;
    QHash<QByteArray, FilterSetting> filters;
    for (qsizetype i = 0; i < filters_.size(); ++i)
        if (filterSettings_[i].active()) filters.insert(filters_[i].role, filterSettings_[i]);
    memory().insert(memoryKey_, {searchText_, sortChoice_, sortDescending_, filters});
}

}  // namespace agent
