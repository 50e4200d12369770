// The month grid of the date pickers: month lengths and leap years, the
// Monday-first layout, the selectable bounds and how a range is chosen.
#include "ui/date_grid.h"

#include <QSignalSpy>
#include <QTest>

#include "test_main.h"

using agent::DateGrid;

namespace {

// The day numbers of a month as the grid shows them, blanks left out.
QList<int> daysShown(const DateGrid& grid) {
    QList<int> days;
    for (const QVariant& cell : grid.cells()) {
        // A blank cell has day 0, and toInt also gives 0 for a missing value, so both are skipped.
        const int day = cell.toMap().value("day").toInt();
        if (day > 0) days << day;
    }
    return days;
}

int leadingBlanks(const DateGrid& grid) {
    const QVariantList cells = grid.cells();
    // Counting stops at the first real day. The size check in the loop ends it even if the whole
    // grid were blank.
    int blanks = 0;
    while (blanks < cells.size() && cells[blanks].toMap().value("day").toInt() == 0) ++blanks;
    return blanks;
}

}  // namespace

class DateGridTest : public QObject {
    Q_OBJECT

  private slots:
    void monthLayout_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("blanks");
        // With Monday first, the blanks equal the number of weekdays before the 1st: a Thursday
        // has Monday to Wednesday before it, so 3.
        QTest::addColumn<QString>("title");
        // 2024-02-01 is a Thursday; 2024 is a leap year.
        QTest::newRow("leap February") << 2024 << 2 << 29 << 3 << "2024年2月";
        QTest::newRow("common February") << 2023 << 2 << 28 << 2 << "2023年2月";
        // 1900 is divisible by 100 but not by 400, so February keeps 28 days; 2000 is divisible by
        // 400 and gets 29.
        QTest::newRow("century, not leap") << 1900 << 2 << 28 << 3 << "1900年2月";
        QTest::newRow("400-year leap") << 2000 << 2 << 29 << 1 << "2000年2月";
        // 2024-09-01 is a Sunday: six blanks before it in a Monday-first week.
        QTest::newRow("month starting on Sunday") << 2024 << 9 << 30 << 6 << "2024年9月";
        QTest::newRow("month starting on Monday") << 2024 << 1 << 31 << 0 << "2024年1月";
        // The 1st is a Sunday, so 6 blanks and 31 days take 37 cells, more than five weeks hold.
        QTest::newRow("December") << 2024 << 12 << 31 << 6 << "2024年12月";
    }
    void monthLayout() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(int, blanks);
        QFETCH(QString, title);
        DateGrid grid;
        grid.showMonth(year, month);
        // The grid has six weeks of seven cells whatever the month, and the cells after the last
        // day are blank as well, or daysShown would return extra numbers.
        QCOMPARE(grid.cells().size(), 42);
        QList<int> expected;
        for (int d = 1; d <= days; ++d) expected << d;
        QCOMPARE(daysShown(grid), expected);
        QCOMPARE(leadingBlanks(grid), blanks);
        QCOMPARE(grid.title(), title);
    }

    void boundsLimitDaysAndMonths() {
        DateGrid grid;
        grid.setFirstDate("2024-01-01");
        grid.setLastDate("2024-03-20");
        grid.showMonth(2024, 3);
        for (const QVariant& value : grid.cells()) {
            const QVariantMap cell = value.toMap();
            // Blanks carry no date, so their selectable flag is not checked.
            if (cell.value("day").toInt() == 0) continue;
            // The last date itself is allowed: the 1st to the 20th are selectable, the 21st to the
            // 31st are not.
            QCOMPARE(cell.value("selectable").toBool(), cell.value("day").toInt() <= 20);
        }
        QVERIFY(!grid.canGoForward());
        QVERIFY(grid.canGoBack());
        // The step itself is refused at the bound, in addition to canGoForward reporting it, so
        // the grid stays on March.
        grid.nextMonth();
        QCOMPARE(grid.month(), 3);

        grid.showMonth(2024, 1);
        QVERIFY(!grid.canGoBack());
        grid.previousMonth();
        QCOMPARE(grid.year(), 2024);
        QCOMPARE(grid.month(), 1);

        // Both bounds are inclusive, so each is tested together with the day just outside it.
        QVERIFY(!grid.isSelectable("2023-12-31"));
        QVERIFY(grid.isSelectable("2024-01-01"));
        QVERIFY(grid.isSelectable("2024-03-20"));
        QVERIFY(!grid.isSelectable("2024-03-21"));
        // This text falls between the bounds but names a day that does not exist, so comparing it
        // with the bounds alone would not be enough.
        QVERIFY(!grid.isSelectable("2024-02-30"));
    }

    void navigationCrossesYears() {
        // No bounds are set, so nothing limits the steps: December 2023 goes on to January 2024,
        // and two steps back lead to November 2023.
        DateGrid grid;
        grid.showMonth(2023, 12);
        grid.nextMonth();
        QCOMPARE(grid.title(), QStringLiteral("2024年1月"));
        grid.previousMonth();
        grid.previousMonth();
        QCOMPARE(grid.title(), QStringLiteral("2023年11月"));
    }

    // A start alone is one day (its range ends on it); choosing it again
    // confirms that day.
    void rangeChoice_data() {
        // The end column holds the explicitly chosen end, empty until there is one, while rangeEnd
        // falls back to the start. The confirmed column counts the singleDayConfirmed signals.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("rangeEnd");
        QTest::addColumn<int>("confirmed");
        QTest::newRow("start only is one day") << QStringList{"2024-03-05"} << "2024-03-05"
                                               << ""
                                               << "2024-03-05" << 0;
        QTest::newRow("start then end") << QStringList{"2024-03-05", "2024-03-12"} << "2024-03-05"
                                        << "2024-03-12"
                                        << "2024-03-12" << 0;
        QTest::newRow("the same day twice confirms it")
            << QStringList{"2024-03-05", "2024-03-05"} << "2024-03-05"
            << "2024-03-05"
            << "2024-03-05" << 1;
        // Choosing the start again confirms it only while the range is open. Once an end is set,
        // the same click begins a new range and sends no signal.
        QTest::newRow("the same day after a range starts again")
            << QStringList{"2024-03-05", "2024-03-12", "2024-03-05"} << "2024-03-05"
            << ""
            << "2024-03-05" << 0;
        // The 5th comes before the 12th, so it becomes the new start and the range stays open; the
        // two days are not swapped into a range.
        QTest::newRow("earlier second day moves the start")
            << QStringList{"2024-03-12", "2024-03-05"} << "2024-03-05"
            << ""
            << "2024-03-05" << 0;
        QTest::newRow("a third click starts again")
            << QStringList{"2024-03-05", "2024-03-12", "2024-03-15"} << "2024-03-15"
            << ""
            << "2024-03-15" << 0;
        // The first and last clicks lie one day outside the bounds set in rangeChoice. They leave
        // the selection as it was, so the middle click alone counts.
        QTest::newRow("days outside the bounds are refused")
            << QStringList{"2023-12-31", "2024-03-05", "2024-03-21"} << "2024-03-05"
            << ""
            << "2024-03-05" << 0;
    }
    void rangeChoice() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, rangeEnd);
        QFETCH(int, confirmed);
        DateGrid grid;
        grid.setRangeMode(true);
        grid.setFirstDate("2024-01-01");
        grid.setLastDate("2024-03-20");
        QVERIFY(!grid.complete());
        // The spy has to be attached before the clicks, as it records only what is emitted after
        // its creation.
        QSignalSpy confirmations(&grid, &DateGrid::singleDayConfirmed);
        for (const QString& day : clicks) grid.choose(day);
        QCOMPARE(grid.selectionStart(), start);
        QCOMPARE(grid.selectionEnd(), end);
        QCOMPARE(grid.rangeEnd(), rangeEnd);
        // A start alone already makes the selection complete, so this holds for the rows without
        // an end too.
        QVERIFY(grid.complete());
        QCOMPARE(confirmations.count(), confirmed);
    }

    // Quick ranges end today at the latest and are cut to the bounds; one
    // with no day left inside is not enabled.
    void shortcuts_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // "start..end" per shortcut (今天, 昨天, 最近7天, 本月); "" when not enabled.
        QTest::addColumn<QStringList>("ranges");
        // An empty bound is no bound. Seven days count today, so the 9th to the 15th, and the
        // month's range stops at today instead of the 31st.
        QTest::newRow("open bounds")
            << "2024-03-15"
            << ""
            << ""
            << QStringList{"2024-03-15..2024-03-15", "2024-03-14..2024-03-14",
                           "2024-03-09..2024-03-15", "2024-03-01..2024-03-15"};
        // Four days of December, the 28th to the 31st, and three of January make up the seven.
        QTest::newRow("across a month and a year")
            << "2025-01-03"
            << "2024-01-01"
            << "2025-01-03"
            << QStringList{"2025-01-03..2025-01-03", "2025-01-02..2025-01-02",
                           "2024-12-28..2025-01-03", "2025-01-01..2025-01-03"};
        // Uncut, the seven days would start on 2023-12-28 and the month on 2024-01-01; both starts
        // move to the first allowed day.
        QTest::newRow("the first allowed day cuts the start")
            << "2024-01-03"
            << "2024-01-02"
            << "2024-01-03"
            << QStringList{"2024-01-03..2024-01-03", "2024-01-02..2024-01-02",
                           "2024-01-02..2024-01-03", "2024-01-02..2024-01-03"};
        // Yesterday is 2023-12-31, wholly before the first day, so it is disabled and not moved
        // onto an allowed day.
        QTest::newRow("yesterday before the first day")
            << "2024-01-01"
            << "2024-01-01"
            << ""
            << QStringList{"2024-01-01..2024-01-01", "", "2024-01-01..2024-01-01",
                           "2024-01-01..2024-01-01"};
        // The seven days are still counted back from today, the 15th, and then cut at the 14th,
        // which leaves six.
        QTest::newRow("today past the last day")
            << "2024-03-15"
            << ""
            << "2024-03-14"
            << QStringList{"", "2024-03-14..2024-03-14", "2024-03-09..2024-03-14",
                           "2024-03-01..2024-03-14"};
        // The seven days would start on March 9 and the month on March 1, both after the last
        // allowed day, so no range has a day left.
        QTest::newRow("nothing of this month allowed")
            << "2024-03-15"
            << ""
            << "2024-02-20" << QStringList{"", "", "", ""};
    }
    void shortcuts() {
        QFETCH(QString, today);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, ranges);
        DateGrid grid;
        grid.setRangeMode(true);
        // Fixing today keeps the expected ranges independent of the machine's date.
        grid.setToday(today);
        grid.setFirstDate(first);
        grid.setLastDate(last);
        const QVariantList quick = grid.shortcuts();
        QCOMPARE(quick.size(), 4);
        const QStringList names{"今天", "昨天", "最近7天", "本月"};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap shortcut = quick.at(i).toMap();
            QCOMPARE(shortcut.value("name").toString(), names.at(i));
            const bool enabled = !ranges.at(i).isEmpty();
            QCOMPARE(shortcut.value("enabled").toBool(), enabled);
            // The choices run on one grid, so each accepted shortcut must replace the selection
            // left by the one before. The return value has to agree with the enabled flag.
            QCOMPARE(grid.chooseShortcut(i), enabled);
            // After a refused shortcut the selection may still be that of an earlier one, so there
            // is nothing to compare.
            if (!enabled) continue;
            QCOMPARE(grid.selectionStart() + ".." + grid.rangeEnd(), ranges.at(i));
            QVERIFY(grid.isSelectable(grid.selectionStart()));
            QVERIFY(grid.isSelectable(grid.rangeEnd()));
        }
        // Index 4 is one past the last shortcut and must be refused.
        QCOMPARE(grid.chooseShortcut(4), false);
    }

    void singleDaysHaveNoShortcuts() {
        // A new grid chooses single days until setRangeMode is called, and in that mode the quick
        // ranges do not exist.
        DateGrid grid;
        QVERIFY(grid.shortcuts().isEmpty());
        QVERIFY(!grid.chooseShortcut(0));
    }

    void singleDayModeReplacesTheChoice() {
        DateGrid grid;
        QVERIFY(!grid.complete());
        QVERIFY(grid.choose("2024-05-01"));
        // An earlier second day is accepted and simply replaces the first; the end stays empty and
        // one day is enough to be complete.
        QVERIFY(grid.choose("2024-04-01"));
        QCOMPARE(grid.selectionStart(), QStringLiteral("2024-04-01"));
        QVERIFY(grid.selectionEnd().isEmpty());
        QVERIFY(grid.complete());
    }

    void resetClearsAndShowsTodayWithinBounds() {
        DateGrid grid;
        grid.setRangeMode(true);
        grid.setFirstDate("2024-01-01");
        grid.setLastDate("2024-03-20");
        grid.choose("2024-03-01");
        // Created after the choice, so the count covers the reset alone, which must announce the
        // cleared selection exactly once.
        QSignalSpy selection(&grid, &DateGrid::selectionChanged);
        grid.reset();
        QCOMPARE(selection.count(), 1);
        QVERIFY(grid.selectionStart().isEmpty());
        // Today is after the last day, so the last day's month shows.
        QCOMPARE(grid.year(), 2024);
        QCOMPARE(grid.month(), 3);

        // An empty text removes the last date, so the next reset can show the current month.
        grid.setLastDate(QString());
        grid.reset();
        QCOMPARE(grid.year(), QDate::currentDate().year());
        QCOMPARE(grid.month(), QDate::currentDate().month());
    }
};

AGENT_TEST_MAIN(DateGridTest, Core)
#include "date_grid_test.moc"
