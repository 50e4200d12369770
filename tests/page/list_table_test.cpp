// The list pages' table over their keyed rows: search by visible text and by
// every field a row's record carries (the hidden field that matched named in
// the row), a long list searched off the frame with the newest search
// winning, the row count, filters, sorting by a column (Chinese names, fees)
// in both directions from its header, the search, filters and sort
// remembered per page, copying a row, and the CSV export with its byte-order
// mark, header, quoting and neutralised formulas.
#include "page/list_table.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "page/csv_text.h"
#include "page/keyed_list_model.h"
#include "page/row_search_text.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Rows as a page fills them: key, name, fee text, a colour nobody reads.
QList<QVariantList> sampleRows() {
    return {
        {"g-1", QStringLiteral("陪诊服务"), QStringLiteral("单价：￥120.00"), "#FF0000"},
        {"g-2", QStringLiteral("代办挂号"), QStringLiteral("单价：￥9.50"), "#00FF00"},
        {"g-3", QStringLiteral("报告代取"), QStringLiteral("单价：￥30.00"), "#0000FF"},
        {"g-4", QStringLiteral("Ab 加急 陪诊"), QStringLiteral("单价：￥1000.00"), "#000000"},
    };
}

QStringList shownKeys(const ListTable& table) {
    QStringList keys;
    for (int row = 0; row < table.rowCount(); ++row)
        keys.append(table.index(row, 0).data(Qt::UserRole).toString());
    return keys;
}

struct Fixture {
    KeyedListModel rows{{"id", "title", "subtitle", "badgeColor"}};
    ListTable table{&rows};
    Fixture(bool withColumns = true) {
        if (withColumns)
            table.setColumns({{"title", QStringLiteral("名称"), true},
                              {"subtitle", QStringLiteral("单价"), true}});
        rows.setRows(sampleRows());
    }
};

// Orders as an order list fills them: the cells shown, the state, a list of
// badges, the order date, and what each order can be found by.
struct OrderRow {
    const char* id;
    const char* patient;
    const char* step;
    const char* state;
    QStringList badges;
    const char* orderNumber;
    const char* orderDate;
    const char* hospital;
};

QVariantList badgesOf(const QStringList& texts) {
    QVariantList badges;
    for (const QString& text : texts)
        badges.append(QVariantMap{{"text", text}, {"color", "#9C27B0"}});
    return badges;
}

QList<QVariantList> orderRows() {
    const OrderRow orders[] = {
        {"o-1",
         "张秀兰",
         "7",
         "订单已完成",
         {"代办服务(已支付)", "挂号信息"},
         "AG20240301093001a1",
         "2024-03-01 09:30:01",
         "协和医院"},
        {"o-2",
         "李建国",
         "2",
         "订单进行中",
         {"代办服务(待支付)", "挂号信息"},
         "AG20240305101500b2",
         "2024-03-05 10:15:00",
         "人民医院"},
        {"o-3",
         "王芳",
         "1",
         "订单进行中",
         {"代办服务(待支付)"},
         "AG20240310080000c3",
         "2024-03-10 08:00:00",
         "协和医院"},
        {"o-4",
         "赵磊",
         "2",
         "订单已取消",
         {"代办服务(已支付)", "挂号信息"},
         "AG20240331235959d4",
         "2024-03-31 23:59:59",
         "儿童医院"},
        {"o-5", "陈静", "0", "", {}, "", "", ""},
    };
    QList<QVariantList> rows;
    for (const OrderRow& order : orders) {
        const QString patient = QString::fromUtf8(order.patient);
        const QString state = QString::fromUtf8(order.state);
        rows.append({order.id, patient, QString::fromUtf8(order.step), state,
                     badgesOf(order.badges), QString::fromUtf8(order.orderDate),
                     rowSearchValue({patient, state, order.badges.join(u' ')},
                                    {{QStringLiteral("订单编号:"), order.orderNumber},
                                     {QStringLiteral("下单时间:"), order.orderDate},
                                     {QStringLiteral("就诊医院:"), order.hospital}})});
    }
    return rows;
}

struct OrderFixture {
    KeyedListModel rows{
        {"id", "patientName", "step", "stateText", "badges", "orderDate", "searchText"}};
    ListTable table{&rows};
    OrderFixture() {
        table.setColumns({{"patientName", QStringLiteral("就诊人"), true},
                          {"step", QStringLiteral("步骤"), true},
                          {"stateText", QStringLiteral("状态")}});
        table.setFilters({{"step", QStringLiteral("当前进度")},
                          {"stateText", QStringLiteral("订单状态")},
                          {"badges", QStringLiteral("服务")},
                          {"orderDate", QStringLiteral("下单日期"), ListFilter::Kind::DateRange}});
        rows.setRows(orderRows());
    }
    int optionOf(int filter, const QString& value) const {
        return static_cast<int>(
            table.filters().at(filter).toMap().value("options").toStringList().indexOf(value));
    }
};

QStringList matchedFields(const ListTable& table) {
    QStringList fields;
    for (int row = 0; row < table.rowCount(); ++row)
        fields.append(table.index(row, 0).data(ListTable::kMatchedFieldRole).toString());
    return fields;
}

// More rows than the table searches at once: "row 0" to "row N", every
// tenth one of them also holding "十".
struct LongFixture {
    KeyedListModel rows{{"id", "title"}};
    ListTable table{&rows};
    static constexpr int kRows = ListTable::kRowsSearchedAtOnce * 3;
    LongFixture() {
        table.setColumns({{"title", QStringLiteral("名称"), true}});
        rows.setRows(rowsWith(QString()));
    }
    static QList<QVariantList> rowsWith(const QString& suffix) {
        QList<QVariantList> list;
        list.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            list.append(
                {QString::number(i), QStringLiteral("row %1%2%3")
                                         .arg(i)
                                         .arg(i % 10 == 0 ? QStringLiteral(" 十") : QString())
                                         .arg(suffix)});
        return list;
    }
};

}  // namespace

class ListTableTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ListTable::forgetAll(); }

    void searchFiltersByVisibleText_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("countText");
        QTest::newRow("nothing typed")
            << "" << QStringList{"g-1", "g-2", "g-3", "g-4"} << QStringLiteral("共 4 行");
        QTest::newRow("a name") << QStringLiteral("陪诊") << QStringList{"g-1", "g-4"}
                                << QStringLiteral("显示 2 行，共 4 行");
        QTest::newRow("a fee in the subtitle")
            << QStringLiteral("9.50") << QStringList{"g-2"} << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("case ignored")
            << "aB" << QStringList{"g-4"} << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("every word must appear") << QStringLiteral("陪诊 加急") << QStringList{"g-4"}
                                                << QStringLiteral("显示 1 行，共 4 行");
        QTest::newRow("the key is not visible")
            << "g-1" << QStringList{} << QStringLiteral("显示 0 行，共 4 行");
        QTest::newRow("a colour is not visible")
            << "#FF" << QStringList{} << QStringLiteral("显示 0 行，共 4 行");
    }
    void searchFiltersByVisibleText() {
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        QFETCH(QString, countText);
        for (bool named : {true, false}) {  // named columns, and the ones derived from the rows
            Fixture f(named);
            f.table.setSearchText(search);
            QCOMPARE(shownKeys(f.table), keys);
            QCOMPARE(f.table.countText(), countText);
        }
    }

    // A reload merges new rows by key; the filter holds for them as they come.
    void theFilterFollowsAReload() {
        Fixture f;
        f.table.setSearchText(QStringLiteral("陪诊"));
        QSignalSpy counts(&f.table, &ListTable::countsChanged);
        QList<QVariantList> next = sampleRows();
        next[1][1] = QStringLiteral("陪诊挂号");
        next.append({"g-5", QStringLiteral("夜间陪诊"), QStringLiteral("单价：￥50.00"), "#000"});
        f.rows.setRows(next);
        QCOMPARE(shownKeys(f.table), (QStringList{"g-1", "g-2", "g-4", "g-5"}));
        QCOMPARE(f.table.countText(), QStringLiteral("显示 4 行，共 5 行"));
        QVERIFY(counts.count() > 0);
    }

    void sortsByAColumn_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("as sent") << 0 << false << QStringList{"g-1", "g-2", "g-3", "g-4"};
        // Chinese by pinyin: 报 (bao), 代 (dai), 陪 (pei); the Chinese
        // collation puts Latin letters after Han.
        QTest::newRow("name") << 1 << false << QStringList{"g-3", "g-2", "g-1", "g-4"};
        // Fees by their amounts, not their digits: 9.50 before 30 before 120.
        QTest::newRow("fee") << 2 << false << QStringList{"g-2", "g-3", "g-1", "g-4"};
        QTest::newRow("fee, descending") << 2 << true << QStringList{"g-4", "g-1", "g-3", "g-2"};
    }
    void sortsByAColumn() {
        QFETCH(int, choice);
        QFETCH(bool, descending);
        QFETCH(QStringList, keys);
        Fixture f;
        QCOMPARE(f.table.sortLabels(), (QStringList{"默认顺序", "名称", "单价"}));
        f.table.setSortChoice(choice);
        f.table.setSortDescending(descending);
        QCOMPARE(shownKeys(f.table), keys);
        // Back to the order sent.
        f.table.setSortChoice(0);
        QCOMPARE(shownKeys(f.table), (QStringList{"g-1", "g-2", "g-3", "g-4"}));
    }

    // A page made again (a tab shown anew) starts with its search and sort;
    // another page does not.
    void searchAndSortAreRememberedPerPage() {
        {
            Fixture f;
            f.table.setMemoryKey("goods/1");
            f.table.setSearchText(QStringLiteral("单价"));
            f.table.setSortChoice(2);
            f.table.setSortDescending(true);
        }
        Fixture again;
        again.table.setMemoryKey("goods/1");
        QCOMPARE(again.table.searchText(), QStringLiteral("单价"));
        QCOMPARE(again.table.sortChoice(), 2);
        QCOMPARE(shownKeys(again.table), (QStringList{"g-4", "g-1", "g-3", "g-2"}));
        Fixture other;
        other.table.setMemoryKey("goods/2");
        QCOMPARE(other.table.searchText(), QString());
        QCOMPARE(other.table.sortChoice(), 0);
    }

    // Every field a record carries is searched, not only the cells shown; a
    // row found by a field it does not show names that field.
    void searchFindsHiddenFields_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("matched");
        QTest::newRow("an order number, any case")
            << "ag20240305" << QStringList{"o-2"} << QStringList{"订单编号:AG20240305101500b2"};
        QTest::newRow("a hospital") << QStringLiteral("协和") << QStringList{"o-1", "o-3"}
                                    << QStringList{"就诊医院:协和医院", "就诊医院:协和医院"};
        QTest::newRow("an order date")
            << "2024-03-31" << QStringList{"o-4"} << QStringList{"下单时间:2024-03-31 23:59:59"};
        QTest::newRow("a visible cell names no field")
            << QStringLiteral("王芳") << QStringList{"o-3"} << QStringList{""};
        QTest::newRow("a shown and a hidden word together")
            << QStringLiteral("李建国 人民") << QStringList{"o-2"}
            << QStringList{"就诊医院:人民医院"};
        QTest::newRow("a badge") << QStringLiteral("待支付") << QStringList{"o-2", "o-3"}
                                 << QStringList{"", ""};
        QTest::newRow("a label is no field's text")
            << QStringLiteral("订单编号") << QStringList{} << QStringList{};
    }
    void searchFindsHiddenFields() {
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, matched);
        OrderFixture f;
        f.table.setSearchText(search);
        QCOMPARE(shownKeys(f.table), keys);
        QCOMPARE(matchedFields(f.table), matched);
        // Cleared, no row names a field.
        f.table.setSearchText({});
        QCOMPARE(matchedFields(f.table), QStringList(5, QString()));
    }

    // A long list is searched off the frame: the setter returns with the
    // rows as they were, and the rows of the search follow in one step.
    void aLongListIsSearchedOffTheFrame() {
        LongFixture f;
        QSignalSpy counts(&f.table, &ListTable::countsChanged);
        f.table.setSearchText(QStringLiteral("十"));
        QCOMPARE(f.table.searchText(), QStringLiteral("十"));
        QVERIFY(f.table.searchPending());
        QCOMPARE(f.table.rowCount(), LongFixture::kRows);
        QTRY_VERIFY(!f.table.searchPending());
        QCOMPARE(f.table.rowCount(), LongFixture::kRows / 10);
        QCOMPARE(f.table.countText(), QStringLiteral("显示 %1 行，共 %2 行")
                                          .arg(LongFixture::kRows / 10)
                                          .arg(LongFixture::kRows));
        QVERIFY(counts.count() > 0);
    }

    // Typed quickly, only the newest text's rows are ever shown.
    void theNewestSearchWins() {
        LongFixture f;
        // What a frame could show: the count once the event that changed it is done.
        QList<int> shown;
        connect(&f.table, &ListTable::countsChanged, this, [&] {
            QMetaObject::invokeMethod(
                this, [&] { shown.append(f.table.rowCount()); }, Qt::QueuedConnection);
        });
        f.table.setSearchText(QStringLiteral("十"));  // a tenth of the rows
        f.table.setSearchText(QStringLiteral("row 1"));
        f.table.setSearchText(QStringLiteral("row 12"));
        QTRY_VERIFY(!f.table.searchPending());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!shown.isEmpty());
        // Every word must appear: the rows whose number holds "12".
        int expected = 0;
        for (int i = 0; i < LongFixture::kRows; ++i)
            expected += QString::number(i).contains(QStringLiteral("12"));
        QCOMPARE(f.table.rowCount(), expected);
        QVERIFY(!shown.contains(LongFixture::kRows / 10));
        QVERIFY(std::all_of(shown.begin(), shown.end(), [&](int count) {
            return count == LongFixture::kRows || count == expected;
        }));
    }

    // Rows that change while a search runs get the verdicts of their own
    // texts, never those worked out for the rows before them.
    void rowsChangedDuringASearchAreSearchedAgain() {
        LongFixture f;
        f.table.setSearchText(QStringLiteral("十"));
        QVERIFY(f.table.searchPending());
        // Every row now holds the word.
        f.rows.setRows(LongFixture::rowsWith(QStringLiteral(" 十")));
        QTRY_VERIFY(!f.table.searchPending());
        QCOMPARE(f.table.rowCount(), LongFixture::kRows);
    }

    // Filters over a text, over a list of badges and over a range of days,
    // together with each other and with the search.
    void filtersTheRows_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        const QString none;
        QTest::newRow("a step") << "2" << none << none << none << none << none
                                << QStringList{"o-2", "o-4"};
        QTest::newRow("a state") << none << QStringLiteral("订单进行中") << none << none << none
                                 << none << QStringList{"o-2", "o-3"};
        QTest::newRow("a badge among several") << none << none << QStringLiteral("挂号信息") << none
                                               << none << none << QStringList{"o-1", "o-2", "o-4"};
        QTest::newRow("step and badge") << "2" << none << QStringLiteral("代办服务(已支付)") << none
                                        << none << none << QStringList{"o-4"};
        QTest::newRow("days, both ends counted")
            << none << none << none << "2024-03-05"
            << "2024-03-31" << none << QStringList{"o-2", "o-3", "o-4"};
        QTest::newRow("one day") << none << none << none << "2024-03-10"
                                 << "2024-03-10" << none << QStringList{"o-3"};
        QTest::newRow("days from, open end")
            << none << none << none << "2024-03-06" << none << none << QStringList{"o-3", "o-4"};
        QTest::newRow("days up to, open start")
            << none << none << none << none << "2024-03-01" << none << QStringList{"o-1"};
        QTest::newRow("a filter and the search")
            << none << QStringLiteral("订单进行中") << none << none << none
            << QStringLiteral("协和") << QStringList{"o-3"};
    }
    void filtersTheRows() {
        QFETCH(QString, step);
        QFETCH(QString, state);
        QFETCH(QString, badge);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        OrderFixture f;
        QSignalSpy filters(&f.table, &ListTable::filtersChanged);
        const QString choices[] = {step, state, badge};
        for (int filter = 0; filter < 3; ++filter) {
            if (choices[filter].isEmpty()) continue;
            QVERIFY(f.optionOf(filter, choices[filter]) > 0);
            f.table.setFilterChoice(filter, f.optionOf(filter, choices[filter]));
        }
        f.table.setFilterDates(3, from, to);
        f.table.setSearchText(search);
        QCOMPARE(shownKeys(f.table), keys);
        QVERIFY(f.table.activeFilterCount() > 0);
        QVERIFY(filters.count() > 0);
        QCOMPARE(f.table.countText(), QStringLiteral("显示 %1 行，共 5 行").arg(keys.size()));
        QCOMPARE(f.table.noMatchText(), QStringLiteral("没有符合搜索和筛选的行"));
        f.table.clearFilters();
        f.table.setSearchText({});
        QCOMPARE(f.table.rowCount(), 5);
        QCOMPARE(f.table.activeFilterCount(), 0);
    }

    // A filter offers "全部" and then every value the rows hold, once each,
    // in order; a chosen value the rows no longer hold stays offered.
    void filterOptionsComeFromTheRows() {
        OrderFixture f;
        const QVariantList filters = f.table.filters();
        QCOMPARE(filters.size(), 4);
        QCOMPARE(filters[0].toMap().value("label").toString(), QStringLiteral("当前进度"));
        QCOMPARE(filters[0].toMap().value("options").toStringList(),
                 (QStringList{"全部", "0", "1", "2", "7"}));
        QCOMPARE(filters[2].toMap().value("options").toStringList(),
                 (QStringList{"全部", "代办服务(待支付)", "代办服务(已支付)", "挂号信息"}));
        QCOMPARE(filters[3].toMap().value("kind").toString(), QStringLiteral("dates"));
        QCOMPARE(filters[3].toMap().value("text").toString(), QStringLiteral("全部"));
        f.table.setFilterDates(3, "2024-03-05", "2024-03-31");
        QCOMPARE(f.table.filters()[3].toMap().value("text").toString(),
                 QStringLiteral("2024-03-05 至 2024-03-31"));

        f.table.setFilterChoice(0, f.optionOf(0, "7"));
        QSignalSpy announced(&f.table, &ListTable::filtersChanged);
        QList<QVariantList> next = orderRows();
        next.removeFirst();  // the one order at step 7
        f.rows.setRows(next);
        // Once for the whole merge, after it.
        QTRY_COMPARE(announced.count(), 1);
        QCOMPARE(f.table.filters()[0].toMap().value("options").toStringList(),
                 (QStringList{"全部", "0", "1", "2", "7"}));
        QCOMPARE(f.table.filters()[0].toMap().value("choice").toInt(), 4);
        QCOMPARE(f.table.rowCount(), 0);
    }

    // A press on a column's header sorts by it; a press again reverses; a
    // column that cannot be sorted changes nothing.
    void headersSortBothWays() {
        Fixture f;
        QCOMPARE(f.table.sortRoles(), (QStringList{"title", "subtitle"}));
        QCOMPARE(f.table.sortColumn(), QString());
        const struct {
            const char* pressed;
            const char* column;
            bool descending;
            QStringList keys;
        } presses[] = {
            {"subtitle", "subtitle", false, {"g-2", "g-3", "g-1", "g-4"}},
            {"subtitle", "subtitle", true, {"g-4", "g-1", "g-3", "g-2"}},
            {"subtitle", "subtitle", false, {"g-2", "g-3", "g-1", "g-4"}},
            // Another column starts ascending.
            {"title", "title", false, {"g-3", "g-2", "g-1", "g-4"}},
            {"title", "title", true, {"g-4", "g-1", "g-2", "g-3"}},
            {"badgeColor", "title", true, {"g-4", "g-1", "g-2", "g-3"}},
        };
        for (const auto& press : presses) {
            f.table.sortByColumn(QString::fromUtf8(press.pressed));
            QCOMPARE(f.table.sortColumn(), QString::fromUtf8(press.column));
            QCOMPARE(f.table.sortDescending(), press.descending);
            QCOMPARE(shownKeys(f.table), press.keys);
        }
    }

    // Filters are remembered per page with the search and the sort.
    void filtersAreRememberedPerPage() {
        {
            OrderFixture f;
            f.table.setMemoryKey("orders");
            f.table.setFilterChoice(1, f.optionOf(1, QStringLiteral("订单进行中")));
            f.table.setFilterDates(3, "2024-03-06", "");
            f.table.sortByColumn("patientName");
            f.table.sortByColumn("patientName");
        }
        OrderFixture again;
        again.table.setMemoryKey("orders");
        QCOMPARE(shownKeys(again.table), (QStringList{"o-3"}));
        QCOMPARE(again.table.activeFilterCount(), 2);
        QCOMPARE(again.table.sortColumn(), QStringLiteral("patientName"));
        QVERIFY(again.table.sortDescending());
        OrderFixture other;
        other.table.setMemoryKey("other orders");
        QCOMPARE(other.table.activeFilterCount(), 0);
        QCOMPARE(other.table.rowCount(), 5);
    }

    void copiesARowsVisibleText() {
        Fixture f;
        f.table.setSortChoice(2);
        f.table.copyRow(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("代办挂号\t单价：￥9.50"));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已复制"));
    }

    void csvCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << QStringLiteral("陪诊") << QStringLiteral("陪诊");
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "one\ntwo"
                                    << "\"one\ntwo\"";
        QTest::newRow("carriage return") << "one\r\ntwo"
                                         << "\"one\r\ntwo\"";
        QTest::newRow("formula =") << "=1+1"
                                   << "'=1+1";
        QTest::newRow("formula +") << "+86 123"
                                   << "'+86 123";
        QTest::newRow("formula -") << "-2"
                                   << "'-2";
        QTest::newRow("formula @") << "@SUM(A1)"
                                   << "'@SUM(A1)";
        QTest::newRow("formula with a comma") << "=HYPERLINK(\"x\",1)"
                                              << "\"'=HYPERLINK(\"\"x\"\",1)\"";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvCells() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csvCell(text), cell);
    }

    // The rows shown, in their shown order, under the header; UTF-8 with a
    // byte-order mark and CRLF line ends.
    void exportsTheShownRowsAsCsv() {
        Fixture f;
        QList<QVariantList> rows = sampleRows();
        rows[0][1] = QStringLiteral("陪诊, \"特需\"\n夜间");
        f.rows.setRows(rows);
        f.table.setSearchText(QStringLiteral("陪诊"));
        f.table.setSortChoice(2);
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                    QStringLiteral(
                                        "名称,单价\r\n"
                                        "\"陪诊, \"\"特需\"\"\n夜间\",单价：￥120.00\r\n"
                                        "Ab 加急 陪诊,单价：￥1000.00\r\n")
                                        .toUtf8();
        QCOMPARE(f.table.csv(), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("服务.csv"));
        QVERIFY(f.table.exportTo(QUrl::fromLocalFile(path)));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已导出 2 行到 ") + path);
    }

    // A write that fails says so and never claims the file was saved.
    void aFailedExportSaysSo() {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-such-folder/服务.csv"));
        QVERIFY(!f.table.exportTo(QUrl::fromLocalFile(path)));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("导出失败：无法写入 ") + path);
    }

    // The folder offered is one that exists: the documents folder, else the
    // home folder (a fresh account has no documents folder yet), and the
    // first export there works.
    void exportOffersAFolderThatExists_data() {
        QTest::addColumn<bool>("documentsExist");
        QTest::newRow("no documents folder") << false;
        QTest::newRow("a documents folder") << true;
    }
    void exportOffersAFolderThatExists() {
        QFETCH(bool, documentsExist);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(home.path()));
        if (documentsExist) QVERIFY(QDir().mkpath(documents));
        const QString folder = documentsExist ? documents : home.path();

        Fixture f;
        QCOMPARE(f.table.exportFolder().toLocalFile(), folder);
        const QString suggested = f.table.suggestedExportPath(QStringLiteral("服务管理"));
        QCOMPARE(suggested, folder + QStringLiteral("/服务管理.csv"));
        QVERIFY(f.table.exportToPath(suggested));
        QCOMPARE(QFileInfo(suggested).size(), f.table.csv().size());
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("已导出 4 行到 ") + suggested);
    }

    // A typed path: absolute as it stands, "~/" at home, a bare name in the
    // folder offered; ".csv" added to a name without a suffix.
    void typedExportPaths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");  // "HOME" and "FOLDER" stand for those folders
        QTest::newRow("absolute") << "/srv/exports/orders.csv"
                                  << "/srv/exports/orders.csv";
        QTest::newRow("absolute without suffix") << "/srv/exports/orders"
                                                 << "/srv/exports/orders.csv";
        QTest::newRow("blanks around") << "  /srv/a.csv "
                                       << "/srv/a.csv";
        QTest::newRow("home") << "~/orders.csv"
                              << "HOME/orders.csv";
        QTest::newRow("a bare name") << "订单"
                                     << "FOLDER/订单.csv";
        QTest::newRow("relative") << "week/orders.txt"
                                  << "FOLDER/week/orders.txt";
        QTest::newRow("a folder gets no suffix") << "/srv/exports/"
                                                 << "/srv/exports";
        QTest::newRow("nothing") << "  "
                                 << "";
    }
    void typedExportPaths() {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        Fixture f;
        path.replace(QStringLiteral("HOME"), QDir::homePath());
        path.replace(QStringLiteral("FOLDER"), f.table.exportFolder().toLocalFile());
        QCOMPARE(f.table.exportPathOf(typed), path);
    }

    // Typed absolute paths are written where they say, not inside the
    // folder offered; an empty one writes nothing.
    void exportToATypedAbsolutePath() {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list"));
        QVERIFY(f.table.exportToPath(path));
        QCOMPARE(QFileInfo(path + QStringLiteral(".csv")).size(), f.table.csv().size());
        QVERIFY(!f.table.exportToPath(QStringLiteral(" ")));
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("请输入保存位置"));
    }

    // Export columns, where set, are what a file holds; the visible ones
    // stay what the search looks in.
    void exportColumnsDecideTheFile() {
        Fixture f;
        f.table.setExportColumns(
            {{"subtitle", QStringLiteral("单价")}, {"id", QStringLiteral("编号")}});
        f.table.setSearchText(QStringLiteral("挂号"));
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                    QStringLiteral("单价,编号\r\n单价：￥9.50,g-2\r\n").toUtf8();
        QCOMPARE(f.table.csv(), expected);
    }

    void reloadAsksThePage() {
        Fixture f;
        QSignalSpy asked(&f.table, &ListTable::reloadRequested);
        f.table.reload();
        QCOMPARE(asked.count(), 1);
    }
};

AGENT_TEST_MAIN(ListTableTest, Gui)
#include "list_table_test.moc"
