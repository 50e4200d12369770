// The month grid behind the date and date-range pickers: which days a month
// shows in a Monday-first week, which of them may be chosen, and the chosen
// day or range. Dates cross into QML as ISO texts ("2024-03-05") so that no
// time zone ever shifts a calendar day.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QObject>
#include <QVariantList>

namespace agent {

class DateGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Earliest and latest selectable days; the empty text leaves that end open.
    Q_PROPERTY(QString firstDate READ firstDate WRITE setFirstDate NOTIFY boundsChanged)
    Q_PROPERTY(QString lastDate READ lastDate WRITE setLastDate NOTIFY boundsChanged)
    // True: the first choice starts a range and the second ends it.
    Q_PROPERTY(bool rangeMode READ rangeMode WRITE setRangeMode NOTIFY rangeModeChanged)

    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    // Always 42 cells (six weeks): {day: 1..31 or 0 for a blank, date, selectable}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY cellsChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY cellsChanged)
    // The system's date unless set (a test sets it); the empty text goes
    // back to the system's.
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY cellsChanged)

    Q_PROPERTY(QString selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionEnd READ selectionEnd NOTIFY selectionChanged)
    // A day is chosen: a range may end on the day it starts.
    Q_PROPERTY(bool complete READ complete NOTIFY selectionChanged)
    // The last day of the chosen range: its end, or its start while it has
    // no end yet (a single day).
    Q_PROPERTY(QString rangeEnd READ rangeEnd NOTIFY selectionChanged)
    // The quick ranges of range mode, within the bounds: each
    // {name, start, end, enabled}, today's and yesterday's one day, the last
    // seven days and this month up to today. A quick range that reaches past
    // a bound is cut to it; one with no day left is not enabled.
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY cellsChanged)

  public:
    explicit DateGrid(QObject* parent = nullptr);

    QString firstDate() const { return isoText(first_); }
    void setFirstDate(const QString& iso);
    QString lastDate() const { return isoText(last_); }
    void setLastDate(const QString& iso);
    bool rangeMode() const { return rangeMode_; }
    void setRangeMode(bool on);

    int year() const { return shown_.year(); }
    int month() const { return shown_.month(); }
    QString title() const;
    QVariantList cells() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QString today() const { return isoText(currentDay()); }
    void setToday(const QString& iso);

    QString selectionStart() const { return isoText(start_); }
    QString selectionEnd() const { return isoText(end_); }
    bool complete() const;
    QString rangeEnd() const { return isoText(end_.isValid() ? end_ : start_); }
    QVariantList shortcuts() const;

    // Whether a day lies between the bounds; false for a text that is no date.
    Q_INVOKABLE bool isSelectable(const QString& iso) const;
    // Chooses a day; a day outside the bounds is refused and returns false.
    // In range mode a day before the start moves the start, and a choice
    // after a complete range starts a new one. Choosing the start again
    // ends the range on it and emits singleDayConfirmed().
    Q_INVOKABLE bool choose(const QString& iso);
    // Chooses the whole range of the shortcut at `index`; false for one
    // that is not enabled.
    Q_INVOKABLE bool chooseShortcut(int index);
    // Clears the choice and shows the month of today, kept within the bounds.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void showMonth(int year, int month);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

  signals:
    void boundsChanged();
    void rangeModeChanged();
    void monthChanged();
    void cellsChanged();
    void selectionChanged();
    // The start of a range was chosen a second time: one day is meant.
    void singleDayConfirmed();

  private:
    static QString isoText(const QDate& date);
    static QDate monthOf(const QDate& date) { return {date.year(), date.month(), 1}; }
    bool inBounds(const QDate& date) const;
    QDate currentDay() const { return today_.isValid() ? today_ : QDate::currentDate(); }

    QDate first_;
    QDate last_;
    QDate shown_;  // the first day of the month on show
    QDate start_;
    QDate end_;
    QDate today_;
    bool rangeMode_ = false;
};

}  // namespace agent
