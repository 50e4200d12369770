#include "page/list_table.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include "page/csv_text.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

struct Remembered {
    QString searchText;
    int sortChoice = 0;
    bool sortDescending = false;
};

QString& lastExportFolder() {
    static QString folder;
    return folder;
}

QHash<QString, Remembered>& memory() {
    static QHash<QString, Remembered> remembered;
    return remembered;
}

QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u' ');
    return value.toString();
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList;
}

}  // namespace

ListTable::ListTable(KeyedListModel* rows, QObject* parent)
    : QSortFilterProxyModel(parent),
      rows_(rows),
      collator_(QLocale(QLocale::Chinese, QLocale::China)) {
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    setSourceModel(rows);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &ListTable::countsChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ListTable::countsChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &ListTable::countsChanged);
    // The total changes with the rows even when none of them is shown.
    connect(rows, &KeyedListModel::countChanged, this, &ListTable::countsChanged);
}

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

void ListTable::setMemoryKey(const QString& key) {
    memoryKey_ = key;
    const Remembered remembered = memory().value(key);
    sortChoice_ = qBound(0, remembered.sortChoice, static_cast<int>(sortableColumns().size()));
    sortDescending_ = remembered.sortDescending;
    setSearchText(remembered.searchText);
    applySort();
    emit sortChanged();
}

void ListTable::forgetAll() {
    memory().clear();
}

void ListTable::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    searchWords_ = text.split(u' ', Qt::SkipEmptyParts);
    invalidateFilter();
    remember();
    emit searchTextChanged();
    emit countsChanged();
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

QString ListTable::countText() const {
    if (!rowsLoaded_) return {};
    const QString shown = count() == total()
                              ? QStringLiteral("共 %1 行").arg(total())
                              : QStringLiteral("显示 %1 行，共 %2 行").arg(count()).arg(total());
    if (unreadableCount_ == 0) return shown;
    return shown + QStringLiteral("，另有 %1 条记录无法显示").arg(unreadableCount_);
}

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

void ListTable::setSortDescending(bool descending) {
    if (descending == sortDescending_) return;
    sortDescending_ = descending;
    applySort();
    remember();
    emit sortChanged();
}

QString ListTable::rowText(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return cellsOf(mapToSource(index(row, 0)).row(), columnsInUse()).join(u'\t');
}

void ListTable::copyRow(int row) const {
    const QString text = rowText(row);
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    showSnackBar(QStringLiteral("已复制"));
}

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

bool ListTable::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (searchWords_.isEmpty()) return true;
    const QList<ResolvedColumn> columns = columnsInUse();
    for (const QString& word : searchWords_) {
        bool found = false;
        for (const ResolvedColumn& column : columns) {
            if (textOf(rows_->data(rows_->index(sourceRow), column.role))
                    .contains(word, Qt::CaseInsensitive)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool ListTable::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    if (isText(a) || isText(b)) return collator_.compare(textOf(a), textOf(b)) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

QList<ListTable::ResolvedColumn> ListTable::columnsInUse() const {
    if (!columns_.isEmpty()) return columns_;
    if (derivedColumns_.isEmpty() && rows_->rowCount() > 0) {
        const QHash<int, QByteArray> names = rows_->roleNames();
        QList<int> roles = names.keys();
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

QList<ListTable::ResolvedColumn> ListTable::sortableColumns() const {
    QList<ResolvedColumn> sortable;
    for (const ResolvedColumn& column : columns_)
        if (column.sortable) sortable.append(column);
    return sortable;
}

void ListTable::applySort() {
    if (sortChoice_ == 0) {
        sort(-1);
        return;
    }
    setSortRole(sortableColumns().at(sortChoice_ - 1).role);
    sort(0, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListTable::remember() const {
    if (memoryKey_.isEmpty()) return;
    memory().insert(memoryKey_, {searchText_, sortChoice_, sortDescending_});
}

}  // namespace agent
