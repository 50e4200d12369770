/*
 * Keeps the bounds, the month on show and the chosen day or range as QDate values, where an
 * invalid date means "none". Texts from QML are parsed on the way in, and the lists for QML are
 * built afresh from this state on each read. A choice is checked against the bounds before it
 * changes the selection, and a shortcut also moves the view to the month it ends in. Month changes
 * all end in showMonth, which keeps shown_ on the first of a month.
 */
#include "ui/date_grid.h"

#include <QVariantMap>

namespace agent {

DateGrid::DateGrid(QObject* parent) : QObject(parent), shown_(monthOf(QDate::currentDate())) {}

namespace {

struct QuickRange {
    QString name;
    QDate start;
    QDate end;
};

QList<QuickRange> quickRanges(const QDate& today) {
    // Both ends count, so seven days reach back six: for 2024-03-05 the range starts on
    // 2024-02-28.
    return {{QStringLiteral("今天"), today, today},
            {QStringLiteral("昨天"), today.addDays(-1), today.addDays(-1)},
            {QStringLiteral("最近7天"), today.addDays(-6), today},
            {QStringLiteral("本月"), QDate(today.year(), today.month(), 1), today}};
}

}  // namespace

void DateGrid::setToday(const QString& iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (date == today_) return;
    today_ = date;
    emit cellsChanged();
}

QVariantList DateGrid::shortcuts() const {
    QVariantList shortcuts;
    if (!rangeMode_) return shortcuts;
    for (QuickRange range : quickRanges(currentDay())) {
        // With today 2024-03-05 and first_ 2024-03-03, the last seven days shrink to the 3rd
        // through the 5th.
        if (first_.isValid() && range.start < first_) range.start = first_;
        if (last_.isValid() && range.end > last_) range.end = last_;
        // Cutting can cross the ends: with last_ 2024-03-04, today's range starts on the 5th and
        // ends on the 4th, so no day is left.
        const bool enabled = range.start <= range.end;
        QVariantMap shortcut;
        shortcut.insert(QStringLiteral("name"), range.name);
        shortcut.insert(QStringLiteral("start"), enabled ? isoText(range.start) : QString());
        shortcut.insert(QStringLiteral("end"), enabled ? isoText(range.end) : QString());
        shortcut.insert(QStringLiteral("enabled"), enabled);
        shortcuts.append(shortcut);
    }
    return shortcuts;
}

bool DateGrid::chooseShortcut(int index) {
    // The list is empty outside range mode, so every index is refused there.
    const QVariantList all = shortcuts();
    if (index < 0 || index >= all.size()) return false;
    const QVariantMap shortcut = all.at(index).toMap();
    if (!shortcut.value(QStringLiteral("enabled")).toBool()) return false;
    start_ = QDate::fromString(shortcut.value(QStringLiteral("start")).toString(), Qt::ISODate);
    end_ = QDate::fromString(shortcut.value(QStringLiteral("end")).toString(), Qt::ISODate);
    emit selectionChanged();
    // A range over two months shows the later one, where it ends.
    showMonth(end_.year(), end_.month());
    return true;
}

QString DateGrid::isoText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

void DateGrid::setFirstDate(const QString& iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    // Two invalid dates compare equal, so clearing an open bound again emits nothing.
    if (date == first_) return;
    first_ = date;
    emit boundsChanged();
    // The month buttons depend on the bounds too and are notified through this signal.
    emit cellsChanged();
}

void DateGrid::setLastDate(const QString& iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (date == last_) return;
    last_ = date;
    emit boundsChanged();
    emit cellsChanged();
}

void DateGrid::setRangeMode(bool on) {
    if (on == rangeMode_) return;
    rangeMode_ = on;
    emit rangeModeChanged();
    emit selectionChanged();
}

QString DateGrid::title() const {
    return QStringLiteral("%1年%2月").arg(shown_.year()).arg(shown_.month());
}

bool DateGrid::inBounds(const QDate& date) const {
    return date.isValid() && (!first_.isValid() || date >= first_) &&
           (!last_.isValid() || date <= last_);
}

bool DateGrid::isSelectable(const QString& iso) const {
    return inBounds(QDate::fromString(iso, Qt::ISODate));
}

QVariantList DateGrid::cells() const {
    constexpr int kCells = 42;
    QVariantList cells;
    cells.reserve(kCells);
    // March 2024 starts on a Friday (5), giving 4 blanks: day 1 sits at index 4, day 31 at index
    // 34, and the rest are blank. At most 6 blanks and 31 days are needed, so 42 cells always
    // suffice.
    const int blanks = shown_.dayOfWeek() - 1;  // Monday is 1
    const int days = shown_.daysInMonth();
    for (int i = 0; i < kCells; ++i) {
        const int day = i - blanks + 1;
        QVariantMap cell;
        if (day >= 1 && day <= days) {
            const QDate date = shown_.addDays(day - 1);
            cell.insert(QStringLiteral("day"), day);
            cell.insert(QStringLiteral("date"), isoText(date));
            cell.insert(QStringLiteral("selectable"), inBounds(date));
        } else {
            cell.insert(QStringLiteral("day"), 0);
            cell.insert(QStringLiteral("date"), QString());
            cell.insert(QStringLiteral("selectable"), false);
        }
        cells.append(cell);
    }
    return cells;
}

bool DateGrid::canGoBack() const {
    return !first_.isValid() || shown_ > monthOf(first_);
}

bool DateGrid::canGoForward() const {
    // Months are compared by their first days: with last_ 2024-03-05, March is the final month,
    // though 2024-03-01 itself lies before last_.
    return !last_.isValid() || shown_ < monthOf(last_);
}

bool DateGrid::complete() const {
    return start_.isValid();
}

bool DateGrid::choose(const QString& iso) {
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (!inBounds(date)) return false;
    // Must be worked out before start_ and end_ change below, since it asks about the state before
    // this choice.
    const bool sameDayAgain = rangeMode_ && start_.isValid() && !end_.isValid() && date == start_;
    // In range mode, choosing the 5th, 3rd, 8th and 10th in turn gives start 5, start 3, range 3
    // to 8, then a new start 10 with no end.
    if (!rangeMode_ || !start_.isValid() || end_.isValid() || date < start_) {
        start_ = date;
        end_ = QDate();
    } else {
        end_ = date;
    }
    emit selectionChanged();
    // Sent after selectionChanged, when the one-day range is already in place for listeners to
    // read.
    if (sameDayAgain) emit singleDayConfirmed();
    return true;
}

void DateGrid::reset() {
    start_ = QDate();
    end_ = QDate();
    emit selectionChanged();
    QDate today = currentDay();
    // Only the month to show is clamped; nothing is chosen. With last_ 2024-02-10 and today in
    // March, February appears.
    if (last_.isValid() && today > last_) today = last_;
    if (first_.isValid() && today < first_) today = first_;
    showMonth(today.year(), today.month());
}

void DateGrid::showMonth(int year, int month) {
    const QDate shown(year, month, 1);
    // A month such as 13 makes an invalid date and is ignored. The bounds are not checked here;
    // previousMonth and nextMonth do that before calling.
    if (!shown.isValid() || shown == shown_) return;
    shown_ = shown;
    emit monthChanged();
    emit cellsChanged();
}

void DateGrid::previousMonth() {
    if (!canGoBack()) return;
    // addMonths carries over the year, so January 2024 steps back to December 2023.
    const QDate previous = shown_.addMonths(-1);
    showMonth(previous.year(), previous.month());
}

void DateGrid::nextMonth() {
    if (!canGoForward()) return;
    const QDate next = shown_.addMonths(1);
    showMonth(next.year(), next.month());
}

}  // namespace agent
