// The order page's logic against the HTTPS fake back end: the tabs and
// their lists, the detail dialog and how it closes, the express-number
// dialog and the inquiry period sheet.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "console_fixture.h"
#include "inquiry_order_samples.h"
#include "order/agent_order_info_view_model.h"
#include "order/agent_order_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "order/order_manager_view_model.h"
#include "order/track_back_view_model.h"
#include "order_samples.h"
#include "page/list_table.h"
#include "test_main.h"

using namespace agent;
using order_samples::Json;

namespace {

// The express-number and period paths contain the id 42, so the counts made with them cover
// requests for that order alone.
const QString kAgentList = QStringLiteral("/manager/order/agent/");
const QString kInquiryList = QStringLiteral("/manager/order/inquiry/");
const QString kTrackBack = QStringLiteral("/manager/agent/trackedBack/42");
const QString kDuration = QStringLiteral("/manager/inquiryDuration/42/agent/duration");

// The tests depend on these steps. Order 42 at step 6 shows five detail pages, and order 43 at
// step 4 has four badges with the remote service on and three with it off.
Json twoOrders() {
    return Json::array({order_samples::agentOrder("42", 6), order_samples::agentOrder("43", 4)});
}

// Three agency orders that differ in every field a search can find.
Json distinctOrders() {
    // Ids and dates rise together from a to c, so a descending sort must give c, b, a. Only c has
    // state 1, the completed one, and only a lacks an express number.
    Json list = Json::array();
    const struct {
        const char* id;
        int step;
        int state;
        const char* number;
        const char* date;
        const char* hospital;
        const char* doctor;
        const char* disease;
        const char* express;
    } orders[] = {
        {"a", 2, 0, "AG20240301A", "2024-03-01 09:00:00", "仁和医院", "王医生", "高血压", ""},
        {"b", 6, 0, "AG20240415B", "2024-04-15 10:00:00", "协和医院", "李医生", "糖尿病", "SF1001"},
        {"c", 7, 1, "AG20240502C", "2024-05-02 11:00:00", "仁和医院", "赵医生", "骨折", "YT2002"},
    };
    // Each order starts as a complete sample and has just the distinguishing fields replaced.
    for (const auto& o : orders) {
        Json order = order_samples::agentOrder(o.id, o.step, o.state);
        // The name is the same on all three, so a search for it is active without hiding a row;
        // eachTabKeepsItsTable uses that.
        order["patientName"] = "张三";
        order["basicOrderInfo"]["orderNumber"] = o.number;
        order["basicOrderInfo"]["orderDate"] = o.date;
        order["basicOrderInfo"]["hospitalName"] = o.hospital;
        order["basicOrderInfo"]["disease"] = o.disease;
        // The doctor belongs to the registration record, unlike the hospital and the illness.
        // operator[] creates a key that is missing, so the assignment holds even if a sample at an
        // early step has no such record.
        order["registrationOrderInfo"]["doctor"] = o.doctor;
        order["trackBack"]["expressNumber"] = o.express;
        list.push_back(order);
    }
    return list;
}

// The ids are read through the table, after search, filters and sort, and in the order shown.
// Comparing the result checks the order of the rows as well as which ones remain.
QStringList shownOrders(const ListTable& table) {
    QStringList ids;
    for (int row = 0; row < table.rowCount(); ++row)
        ids.append(table.index(row, 0).data(Qt::UserRole).toString());
    return ids;
}

// The period sheet takes its current day from a function. A fixed 20 May 2024 keeps the expected
// day ranges the same whenever the tests run.
QDate fixedToday() {
    return QDate(2024, 5, 20);
}

}  // namespace

// A page asks for its list as soon as it is made and receives it later. So a test plans its
// answers first, then makes the page, then waits with QTRY_ for the rows before acting on them.
// The boolean function handed to the order pages is the remote-service flag.
class OrderPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // These are default answers. A test that needs other rows plans its own answer for the same
    // path before making its page. The empty inquiry list is what lets the tab test expect
    // empty().
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-o"));
        fixture.answerPlain("GET", kAgentList, twoOrders());
        fixture.answerPlain("GET", kInquiryList, Json::array());
    }

    void rowsFollowTheOrders() {
        AgentOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 2);
        // Cells are read by row and role name. The step arrives as the text "6", although the
        // order holds a number.
        const KeyedListModel& rows = *page.rows();
        QCOMPARE(rows.value(0, "orderId").toString(), QStringLiteral("42"));
        QCOMPARE(rows.value(0, "account").toString(), QStringLiteral("user-42"));
        QCOMPARE(rows.value(0, "step").toString(), QStringLiteral("6"));
        QCOMPARE(rows.value(0, "stateText").toString(), QStringLiteral("订单进行中"));
        // Row 1 is order 43, and its four badges include the remote one because the flag function
        // returns true.
        QCOMPARE(rows.value(1, "badges").toList().size(), 4);
    }

    // The remote-service flag is read when rows are built, not before.
    void theRemoteFlagIsReadWhenRowsAreBuilt() {
        // The flag is declared before the page that holds a reference to it, so it outlives the
        // page.
        bool remote = false;
        AgentOrderViewModel page(nullptr, [&remote] { return remote; });
        QTRY_COMPARE(page.rows()->count(), 2);
        QCOMPARE(page.rows()->value(1, "badges").toList().size(), 3);
        remote = true;
        // The flag has changed, but the rows hold badges built earlier, so there are still three
        // until a reload builds them again.
        QCOMPARE(page.rows()->value(1, "badges").toList().size(), 3);
        page.reload();
        QTRY_COMPARE(page.rows()->value(1, "badges").toList().size(), 4);
    }

    // The search finds an order by any field it carries; a row found by a
    // field it does not show names it.
    void anOrderIsFoundByAnyOfItsFields_data() {
        // ids lists the rows expected to remain, in table order. matched is the note on the first
        // of them that names the field the search hit.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("matched");
        // The lower-case text finds AG20240415B, so case is ignored and part of a number is
        // enough.
        QTest::newRow("order number")
            << "ag20240415" << QStringList{"b"} << QStringLiteral("订单编号:AG20240415B");
        QTest::newRow("express number")
            << "YT2002" << QStringList{"c"} << QStringLiteral("快递单号:YT2002");
        // Two orders share this hospital, so two rows remain. The note shows the whole field with
        // the hospital area, not just the two characters searched for.
        QTest::newRow("hospital") << QStringLiteral("仁和") << QStringList{"a", "c"}
                                  << QStringLiteral("就诊医院:仁和医院(主院区)");
        QTest::newRow("doctor") << QStringLiteral("李医生") << QStringList{"b"}
                                << QStringLiteral("就诊医生:李医生");
        QTest::newRow("illness") << QStringLiteral("骨折") << QStringList{"c"}
                                 << QStringLiteral("确诊疾病:骨折");
        QTest::newRow("order date")
            << "2024-03-01" << QStringList{"a"} << QStringLiteral("下单时间:2024-03-01 09:00:00");
        // The state text is already visible in the row, so there is nothing to explain and the
        // note is empty.
        QTest::newRow("a shown cell") << QStringLiteral("订单已完成") << QStringList{"c"} << "";
    }
    void anOrderIsFoundByAnyOfItsFields() {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        QFETCH(QString, matched);
        fixture.answerPlain("GET", kAgentList, distinctOrders());
        AgentOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 3);
        // The search is set after the three rows have arrived, so the comparison that follows
        // looks at filtered rows and not at a list still loading.
        page.table()->setSearchText(search);
        QCOMPARE(shownOrders(*page.table()), ids);
        QCOMPARE(page.table()->index(0, 0).data(ListTable::kMatchedFieldRole).toString(), matched);
    }

    // An exported order list holds what a spreadsheet of orders wants: the
    // cells, the wide ones, and the services each order went through.
    void anExportedOrderListHoldsItsServices() {
        ListTable::forgetAll();  // an earlier test's search
        fixture.answerPlain("GET", kAgentList, distinctOrders());
        AgentOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 3);
        // The export starts with a byte order mark, which would otherwise stick to the first
        // heading and break the comparison below. Lines end in CR LF, so splitting on that pair
        // leaves no stray characters.
        const QStringList lines =
            QString::fromUtf8(page.table()->csv()).remove(QChar(0xfeff)).split("\r\n");
        QCOMPARE(lines.value(0), QStringLiteral("就诊人姓名,所属用户,当前进度,订单状态,订单编号,"
                                                "下单时间,就诊医院,服务"));
        // The expected services are taken from the row's own badges, so this checks that the
        // export and the page agree without fixing the badge texts here.
        for (int row = 0; row < 3; ++row) {
            QStringList services;
            for (const QVariant& badge : page.rows()->value(row, "badges").toList())
                services.append(badge.toMap().value("text").toString());
            // At least two services are needed for the joining space to be tested at all.
            QVERIFY(services.size() >= 2);
            const QString number = page.rows()->value(row, "orderNumber").toString();
            // The commas on both sides make the number match a whole cell and not a part of
            // another one.
            const QStringList found = lines.filter(u',' + number + u',');
            QCOMPARE(found.size(), 1);
            // The services are the last column, joined by single spaces, so the line has to end
            // with them.
            QVERIFY2(found[0].endsWith(u',' + services.join(u' ')), qPrintable(found[0]));
        }
    }

    // The inquiry list is found by the fields only inquiry orders carry.
    void anInquiryOrderIsFoundByItsDepartment() {
        Json list = Json::array({order_samples::inquiryOrder("i-1", 3)});
        // This field is not among the cells shown, so the match has to come with a note naming it.
        list[0]["basicOrderInfo"]["recommendDepartmentName"] = "康复科";
        fixture.answerPlain("GET", kInquiryList, list);
        InquiryOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 1);
        page.table()->setSearchText(QStringLiteral("康复"));
        QCOMPARE(page.table()->rowCount(), 1);
        QCOMPARE(page.table()->index(0, 0).data(ListTable::kMatchedFieldRole).toString(),
                 QStringLiteral("推荐科室:康复科"));
    }

    // The order lists filter by step, state, service badge and order days;
    // the wide columns sort.
    void theOrderListsFilter_data() {
        // filter is the position in the table's list of filters: 0 for step, 1 for state, 2 for
        // service and 3 for the order days. Inserting a filter before one of these shifts the
        // numbers.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("step") << 0 << "6" << QStringList{"b"};
        QTest::newRow("state") << 1 << QStringLiteral("订单进行中") << QStringList{"a", "b"};
        QTest::newRow("service") << 2 << QStringLiteral("问诊时长(待支付)")
                                 << QStringList{"b", "c"};
        // Both ends of the range count. Order c was placed at 11:00 on 2 May, the last day given,
        // and still belongs to the result; order a from 1 March falls before the range.
        QTest::newRow("order days") << 3 << "2024-04-01/2024-05-02" << QStringList{"b", "c"};
    }
    void theOrderListsFilter() {
        QFETCH(int, filter);
        QFETCH(QString, value);
        QFETCH(QStringList, ids);
        // The table's settings outlive the page, so whatever an earlier row or test left has to be
        // dropped before the new page is made.
        ListTable::forgetAll();
        fixture.answerPlain("GET", kAgentList, distinctOrders());
        AgentOrderViewModel page(nullptr, [] { return true; });
        QTRY_COMPARE(page.rows()->count(), 3);
        ListTable& table = *page.table();
        const QVariantMap shape = table.filters().at(filter).toMap();
        // A date filter takes two days, written in the row as "first/last", while the other kinds
        // take the position of an option.
        if (shape.value("kind") == QStringLiteral("dates")) {
            table.setFilterDates(filter, value.section(u'/', 0, 0), value.section(u'/', 1, 1));
        } else {
            // The option is looked up by its text, so the test does not depend on the order of the
            // options. indexOf gives -1 for a text that is not offered, and the check below
            // rejects that as well as the first position.
            const int option =
                static_cast<int>(shape.value("options").toStringList().indexOf(value));
            QVERIFY(option > 0);
            table.setFilterChoice(filter, option);
        }
        QCOMPARE(shownOrders(table), ids);
        QCOMPARE(table.activeFilterCount(), 1);

        // Clearing the filters brings all three rows back, so the sort is checked on the full
        // list.
        table.clearFilters();
        // The first call sorts ascending and the second turns the order round, which gives c, b, a
        // by order number.
        table.sortByColumn("orderNumber");
        table.sortByColumn("orderNumber");
        QCOMPARE(shownOrders(table), (QStringList{"c", "b", "a"}));
        ListTable::forgetAll();
    }

    // Each tab keeps its search, filters and sort while the console runs:
    // the agency tab made again has them, the inquiry tab never had them.
    void eachTabKeepsItsTable() {
        ListTable::forgetAll();
        fixture.answerPlain("GET", kAgentList, distinctOrders());
        OrderManagerViewModel orders;
        QTRY_COMPARE(orders.agentOrders()->rows()->count(), 3);
        ListTable* agency = orders.agentOrders()->table();
        // The name matches all three orders, so this sets a search without hiding anything. The
        // state filter then drops c, which is completed.
        agency->setSearchText(QStringLiteral("张三"));
        agency->setFilterChoice(
            1,
            static_cast<int>(agency->filters()[1].toMap().value("options").toStringList().indexOf(
                QStringLiteral("订单进行中"))));
        // Sorting twice by date puts the newest first: b from 15 April comes before a from 1
        // March.
        agency->sortByColumn("orderDate");
        agency->sortByColumn("orderDate");
        QCOMPARE(shownOrders(*agency), (QStringList{"b", "a"}));

        // Leaving the tab discards its page, so the agency pointer must not be used from here on.
        // The table is fetched again further down.
        orders.setCurrentIndex(1);
        QTRY_VERIFY(orders.inquiryOrders());
        // The inquiry table starts bare, which shows that the settings are kept per list and not
        // shared between tabs.
        QCOMPARE(orders.inquiryOrders()->table()->searchText(), QString());
        QCOMPARE(orders.inquiryOrders()->table()->activeFilterCount(), 0);
        QCOMPARE(orders.inquiryOrders()->table()->sortColumn(), QString());

        orders.setCurrentIndex(0);
        QTRY_COMPARE(orders.agentOrders()->rows()->count(), 3);
        ListTable* again = orders.agentOrders()->table();
        // The new page starts with the old settings and applies them to freshly loaded rows. The
        // final comparison of ids shows that they take effect and are not just reported.
        QCOMPARE(again->searchText(), QStringLiteral("张三"));
        QCOMPARE(again->activeFilterCount(), 1);
        QCOMPARE(again->sortColumn(), QStringLiteral("orderDate"));
        QVERIFY(again->sortDescending());
        QCOMPARE(shownOrders(*again), (QStringList{"b", "a"}));
        ListTable::forgetAll();
    }

    // With no rows and a failure, empty() has to stay false. Otherwise the page would claim that
    // there are no orders when it could not find out.
    void aFailedLoadIsNoEmptyList() {
        fixture.answerFailure("GET", kAgentList, "订单服务异常");
        AgentOrderViewModel page;
        QTRY_COMPARE(page.failureText(), QStringLiteral("订单服务异常"));
        QVERIFY(!page.empty());
        QCOMPARE(page.rows()->count(), 0);
    }

    // The first tab loads with the page; a tab left is discarded and loads
    // anew when shown again.
    void tabsAreMadeWhenShownAndDiscardedWhenLeft() {
        OrderManagerViewModel orders;
        QVERIFY(orders.agentOrders());
        QVERIFY(!orders.inquiryOrders());
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 1);
        // A QPointer turns null when its object is destroyed, so it can watch the old page without
        // keeping it alive.
        QPointer<AgentOrderViewModel> first = orders.agentOrders();

        orders.setCurrentIndex(1);
        QVERIFY(!orders.agentOrders());
        QVERIFY(orders.inquiryOrders());
        // agentOrders() is null at once after the switch, but the object itself may be deleted a
        // little later, so this check waits.
        QTRY_VERIFY(!first);
        QTRY_COMPARE(fixture.requestCount("GET", kInquiryList), 1);
        QTRY_VERIFY(orders.inquiryOrders()->empty());

        orders.setCurrentIndex(0);
        // The second request shows that the returning tab loads again and does not reuse the rows
        // of the discarded page.
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        QTRY_COMPARE(orders.agentOrders()->rows()->count(), 2);
        QCOMPARE(orders.tabTitles(), (QStringList{"代办订单", "问诊订单", "咨询订单"}));
    }

    // The counts include the first load: a dismissed dialog leaves it at 1, and an accepted change
    // adds one reload.
    void closingTheDetailsReloadsOnlyAfterAnAcceptedChange_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("listRequests");
        QTest::newRow("dismissed") << false << 1;
        QTest::newRow("accepted change") << true << 2;
    }
    void closingTheDetailsReloadsOnlyAfterAnAcceptedChange() {
        QFETCH(bool, accepted);
        QFETCH(int, listRequests);
        AgentOrderViewModel page(nullptr, [] { return false; });
        QTRY_COMPARE(page.rows()->count(), 2);
        QSignalSpy opened(&page, &AgentOrderViewModel::detailsRequested);
        // openDetails emits detailsRequested before it returns, so the spy can be checked without
        // waiting.
        page.openDetails("42");
        QCOMPARE(opened.size(), 1);
        AgentOrderInfoViewModel* details = page.openDetailsPage();
        // An order at step 6 has five pages, and the titles count along, ending with 5/5.
        QCOMPARE(details->pageCount(), 5);
        QCOMPARE(details->pages().last().toMap().value("title").toString(),
                 QStringLiteral("邮寄信息(5/5)"));
        details->close(accepted);
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), listRequests);
        // Exactly that: no further reload follows.
        QVERIFY(fixture.staysQuiet());
        // QTRY_COMPARE passes as soon as the number is right, which for a dismissed dialog is
        // immediately. A reload that comes late or twice shows up only in this count, taken after
        // the quiet wait.
        QCOMPARE(fixture.requestCount("GET", kAgentList), listRequests);
    }

    // Two orders sharing an id and one without: each row opens the order it
    // shows, on both lists that open details.
    void aRowOpensTheOrderItShows_data() {
        // Three cases on two lists make six rows. Row numbers 0 to 2 match the order in which the
        // test builds its orders.
        QTest::addColumn<bool>("inquiry");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("patient");
        for (const bool inquiry : {false, true}) {
            const char* list = inquiry ? "inquiry" : "agent";
            QTest::addRow("%s, first of a repeated id", list)
                << inquiry << 0 << QStringLiteral("甲");
            QTest::addRow("%s, second of a repeated id", list)
                << inquiry << 1 << QStringLiteral("乙");
            QTest::addRow("%s, without an id", list) << inquiry << 2 << QStringLiteral("丙");
        }
    }
    void aRowOpensTheOrderItShows() {
        QFETCH(bool, inquiry);
        QFETCH(int, row);
        QFETCH(QString, patient);
        const auto orders = [inquiry] {
            Json list = Json::array();
            // Only the first entry spells out std::pair; the others take their type from it.
            for (const auto& [id, name] : {std::pair{"42", "甲"}, {"42", "乙"}, {"", "丙"}}) {
                Json order =
                    inquiry ? order_samples::inquiryOrder(id, 3) : order_samples::agentOrder(id, 3);
                order["patientName"] = name;
                // An empty id stands for no id: the key is removed, so the order arrives without
                // it instead of with an empty text.
                if (*id == '\0') order.erase("id");
                list.push_back(order);
            }
            return list;
        }();
        fixture.answerPlain("GET", inquiry ? kInquiryList : kAgentList, orders);
        QString opened;
        // The base type lets the steps after the branch be written once for both lists. The
        // signals belong to the derived types, so each branch connects first and then hands over
        // its page.
        std::unique_ptr<ListPageViewModel> page;
        if (inquiry) {
            auto* list = new InquiryOrderViewModel(nullptr, [] { return false; });
            connect(list, &InquiryOrderViewModel::detailsRequested, this,
                    [&opened](InquiryOrderInfoViewModel* details) {
                        // The slot runs directly while openDetails is being carried out, so opened
                        // is already set when it is compared.
                        opened = details->order().patientName;
                    });
            page.reset(list);
        } else {
            auto* list = new AgentOrderViewModel(nullptr, [] { return false; });
            connect(list, &AgentOrderViewModel::detailsRequested, this,
                    [&opened](AgentOrderInfoViewModel* details) {
                        opened = details->order().patientName;
                    });
            page.reset(list);
        }
        QTRY_COMPARE(page->rows()->count(), 3);
        QCOMPARE(page->rows()->value(row, "patientName").toString(), patient);
        // openDetails is called by name because the pointer has the base type. The key comes from
        // the row and not from the order's id: with the id 42, rows 0 and 1 could not be told
        // apart and the second would open the wrong patient.
        QMetaObject::invokeMethod(page.get(), "openDetails",
                                  Q_ARG(QString, page->rows()->keyAt(row)));
        QCOMPARE(opened, patient);
    }

    // An order at step 2 has two pages, 0 and 1. Going back from 0 stays at 0, and going forward
    // twice from 0 stops at 1 without wrapping round.
    void pagingStaysWithinThePages() {
        AgentOrderInfoViewModel details(
            AgentOrderRespondV2Entity::fromJson(order_samples::agentOrder("42", 2)), true);
        QCOMPARE(details.pageCount(), 2);
        details.previousPage();
        QCOMPARE(details.currentPage(), 0);
        details.nextPage();
        details.nextPage();
        QCOMPARE(details.currentPage(), 1);
    }

    // The clipboard receives the text handed in, whichever of the order's numbers that is, and the
    // user gets a notice.
    void copyingAnOrderNumber() {
        AgentOrderInfoViewModel details(
            AgentOrderRespondV2Entity::fromJson(order_samples::agentOrder("42", 1)), true);
        details.copyOrderNumber("basic-NO-1");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("basic-NO-1"));
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("订单编号已复制"));
    }

    // The complaint appears at the field itself. The quiet wait comes before the count, because a
    // count taken at once would be 0 even if a request were about to leave.
    void anEmptyExpressNumberSendsNothing() {
        TrackBackViewModel dialog("42");
        dialog.submit();
        QCOMPARE(dialog.expressNumber()->error(), QStringLiteral("请输入需寄回的快递单号"));
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("POST", kTrackBack), 0);
    }

    void anExpressNumber_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("accepted") << true << "快递单号已添加";
        QTest::newRow("refused") << false << "订单当前不需要寄回资料";
    }
    // The same text is planned as the answer's message and expected in the snack bar, in both
    // cases. The dialog is opened through a real page so that the reload after success can be
    // counted.
    void anExpressNumber() {
        QFETCH(bool, succeeds);
        QFETCH(QString, snackBar);
        if (succeeds)
            fixture.answerPlain("POST", kTrackBack, nullptr, snackBar);
        else
            fixture.answerFailure("POST", kTrackBack, snackBar);
        AgentOrderViewModel page(nullptr, [] { return false; });
        QTRY_COMPARE(page.rows()->count(), 2);
        page.openDetails("42");
        AgentOrderInfoViewModel* details = page.openDetailsPage();
        QSignalSpy asked(details, &AgentOrderInfoViewModel::trackBackRequested);
        QSignalSpy closed(details, &AgentOrderInfoViewModel::closed);
        details->openTrackBack();
        // The first argument of the first signal is the dialog. If the signal was not emitted,
        // value() yields a null pointer and the next check stops the test instead of crashing it.
        auto* dialog = asked.value(0).value(0).value<TrackBackViewModel*>();
        QVERIFY(dialog);
        dialog->expressNumber()->edit("SF1234567");
        dialog->submit();
        dialog->submit();  // a double click sends once
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        QCOMPARE(fixture.requestCount("POST", kTrackBack), 1);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kTrackBack).value(0)),
                 QStringLiteral(R"({"expressNumber":"SF1234567"})"));
        if (succeeds) {
            // Success closes the order's details with true, and that makes the list load a second
            // time.
            QCOMPARE(closed.size(), 1);
            QCOMPARE(closed.value(0).value(0).toBool(), true);
            QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        } else {
            // A refusal leaves the details open and the number in its field, so nothing has to be
            // typed again.
            QCOMPARE(closed.size(), 0);
            QCOMPARE(dialog->expressNumber()->text(), QStringLiteral("SF1234567"));
            // It may be sent again.
            dialog->submit();
            QTRY_COMPARE(fixture.requestCount("POST", kTrackBack), 2);
        }
    }

    // Picking a start day and cancelling its time leaves the start empty.
    void cancellingTheStartTimeClearsTheStart() {
        InquiryDurationAddonViewModel sheet("42", true, fixedToday);
        // The choice of start days runs from 60 days before today up to today: 20 May less 60 days
        // is 21 March.
        QCOMPARE(sheet.startFirstDay(), QStringLiteral("2024-03-21"));
        QCOMPARE(sheet.startLastDay(), QStringLiteral("2024-05-20"));
        QVERIFY(sheet.pickStartDay("2024-05-01"));
        // Between picking the day and picking the time, the entry shows the bare day.
        QCOMPARE(sheet.startEntryText(), QStringLiteral("2024-05-01"));
        // A day without a time is not kept as half a start: both go, and the prompt returns.
        sheet.cancelStartTime();
        QCOMPARE(sheet.startDay(), QString());
        QCOMPARE(sheet.startText(), QString());
        QCOMPARE(sheet.startEntryText(), QStringLiteral("请选择问诊开始时间"));
        // An empty day, with nothing chosen, is turned down, and the false result tells the caller
        // not to go on to the time.
        QVERIFY(!sheet.pickStartDay(""));
    }

    // The range and preset of the end are derived from the start, so beginEnd refuses and asks for
    // the start first.
    void theEndNeedsAStart() {
        InquiryDurationAddonViewModel sheet("42", true, fixedToday);
        QSignalSpy alerts(&sheet, &InquiryDurationAddonViewModel::alertRequested);
        QVERIFY(!sheet.beginEnd());
        QCOMPARE(alerts.value(0).value(0).toString(), QStringLiteral("请选择问诊开始时间"));
    }

    // All rows start at 09:30 on 1 May. The preset is the time offered once the end day is picked,
    // and an empty endText means that the end is refused.
    void theEndFollowsTheStart_data() {
        QTest::addColumn<QString>("endDay");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("presetHour");
        QTest::addColumn<int>("presetMinute");
        QTest::addColumn<QString>("endText");
        // The end has to be strictly later than the start: 09:30 is refused, and 09:31 in the next
        // row is accepted.
        QTest::newRow("the same moment is refused") << "2024-05-01" << 9 << 30 << 9 << 30 << "";
        QTest::newRow("one minute later")
            << "2024-05-01" << 9 << 31 << 9 << 30 << "2024-05-01 09:31";
        QTest::newRow("earlier the same day") << "2024-05-01" << 7 << 5 << 9 << 30 << "";
        // On a later day the clock time may be earlier than the start's, so 07:05 is accepted. The
        // preset then begins at 0:00 instead of 9:30.
        QTest::newRow("a later day starts at midnight")
            << "2024-05-02" << 7 << 5 << 0 << 0 << "2024-05-02 07:05";
    }
    void theEndFollowsTheStart() {
        QFETCH(QString, endDay);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, presetHour);
        QFETCH(int, presetMinute);
        QFETCH(QString, endText);
        InquiryDurationAddonViewModel sheet("42", true, fixedToday);
        QSignalSpy alerts(&sheet, &InquiryDurationAddonViewModel::alertRequested);
        sheet.pickStartDay("2024-05-01");
        sheet.pickStartTime(9, 30);
        QVERIFY(sheet.beginEnd());
        // The end may fall on any day from the start day up to today, so the lower limit moves
        // with the start.
        QCOMPARE(sheet.endFirstDay(), QStringLiteral("2024-05-01"));
        QCOMPARE(sheet.endLastDay(), QStringLiteral("2024-05-20"));
        QVERIFY(sheet.pickEndDay(endDay));
        QCOMPARE(sheet.endEntryText(), endDay);  // the bare day while the time is picked
        QCOMPARE(sheet.endPresetHour(), presetHour);
        QCOMPARE(sheet.endPresetMinute(), presetMinute);
        sheet.pickEndTime(hour, minute);
        QCOMPARE(sheet.endText(), endText);
        // A refused end raises exactly one alert and an accepted one raises none.
        QCOMPARE(alerts.size(), endText.isEmpty() ? 1 : 0);
        if (endText.isEmpty())
            QCOMPARE(alerts.value(0).value(0).toString(),
                     QStringLiteral("问诊结束时间早于开始时间请重新设置"));
        // The start survives a refused end, so only the end has to be chosen again.
        QCOMPARE(sheet.startText(), QStringLiteral("2024-05-01 09:30"));
    }

    // Cancelling the end clears its day and time together and restores the prompt, as with the
    // start, but it does not reach back to the start.
    void cancellingTheEndTimeKeepsTheStart() {
        InquiryDurationAddonViewModel sheet("42", true, fixedToday);
        sheet.pickStartDay("2024-05-01");
        sheet.pickStartTime(9, 30);
        sheet.pickEndDay("2024-05-02");
        sheet.cancelEndTime();
        QCOMPARE(sheet.endText(), QString());
        QCOMPARE(sheet.endDay(), QString());
        QCOMPARE(sheet.endEntryText(), QStringLiteral("请选择问诊结束时间"));
        QCOMPARE(sheet.startText(), QStringLiteral("2024-05-01 09:30"));
    }

    // A start without an end counts as no period: the user is alerted and no request leaves.
    void submittingWithoutAPeriodSendsNothing() {
        InquiryDurationAddonViewModel sheet("42", true, fixedToday);
        QSignalSpy alerts(&sheet, &InquiryDurationAddonViewModel::alertRequested);
        sheet.pickStartDay("2024-05-01");
        sheet.pickStartTime(9, 0);
        sheet.submit();
        QCOMPARE(alerts.value(0).value(0).toString(), QStringLiteral("请正确填写问诊时间"));
        QVERIFY(fixture.staysQuiet());
    }

    // Whatever the answer, the sheet and the order's dialog close with true.
    void aSentPeriodClosesTheDetails_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("stored") << true;
        QTest::newRow("refused") << false;
    }
    void aSentPeriodClosesTheDetails() {
        QFETCH(bool, succeeds);
        if (succeeds)
            fixture.answerPlain("PUT", kDuration, nullptr);
        else
            fixture.answerFailure("PUT", kDuration, "问诊结束时间不能晚于当前时间");
        AgentOrderInfoViewModel details(
            AgentOrderRespondV2Entity::fromJson(order_samples::agentOrder("42", 4)), true);
        // Both spies have to exist before the sheet is opened, since the sheet reaches the test as
        // an argument of the signal.
        QSignalSpy asked(&details, &AgentOrderInfoViewModel::inquiryDurationRequested);
        QSignalSpy closed(&details, &AgentOrderInfoViewModel::closed);
        details.openInquiryDuration();
        auto* sheet = asked.value(0).value(0).value<InquiryDurationAddonViewModel*>();
        QVERIFY(sheet);
        QSignalSpy accepted(sheet, &InquiryDurationAddonViewModel::accepted);
        // The sheet made by the details is not given the fixed day, so the real current day is
        // used here to stay within its range.
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        sheet->pickStartDay(day);
        sheet->pickStartTime(0, 0);
        sheet->pickEndDay(day);
        sheet->pickEndTime(0, 45);
        sheet->submit();
        sheet->submit();  // a double click sends once
        // The action is busy until the answer has come. Waiting for that first means that a second
        // request from the double click would have been counted.
        QTRY_VERIFY(!sheet->submitAction()->busy());
        QCOMPARE(fixture.requestCount("PUT", kDuration), 1);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("PUT", kDuration).value(0)),
                 QStringLiteral(R"({"startDate":"%1 00:00","endDate":"%1 00:45"})").arg(day));
        if (succeeds) {
            // A stored period says nothing; the reloaded list shows it.
            QTRY_COMPARE(closed.size(), 1);
            // This true is the value on which the agency page reloads its list.
            QCOMPARE(closed.value(0).value(0).toBool(), true);
            QCOMPARE(accepted.size(), 1);
            QCOMPARE(ConsoleFixture::lastSnackBar(), QString());
        } else {
            // A refusal says why and keeps the sheet with its values.
            QTRY_COMPARE(ConsoleFixture::lastSnackBar(),
                         QStringLiteral("问诊结束时间不能晚于当前时间"));
            QCOMPARE(closed.size(), 0);
            QCOMPARE(accepted.size(), 0);
            QCOMPARE(sheet->startText(), day + QStringLiteral(" 00:00"));
            QCOMPARE(sheet->endText(), day + QStringLiteral(" 00:45"));
            sheet->submit();  // and may be sent again
            QTRY_COMPARE(fixture.requestCount("PUT", kDuration), 2);
        }
    }

    // The false in the constructor selects the inquiry path; the body has the same form as for an
    // agency order. Waiting for accepted makes sure the answer has arrived before the request is
    // examined.
    void theInquiryVariantSendsToItsOwnPath() {
        const QString path = QStringLiteral("/manager/inquiryDuration/f-7/inquiry/duration");
        fixture.answerPlain("PUT", path, nullptr);
        InquiryDurationAddonViewModel sheet("f-7", false, fixedToday);
        QSignalSpy finished(&sheet, &InquiryDurationAddonViewModel::accepted);
        sheet.pickStartDay("2024-05-01");
        sheet.pickStartTime(9, 0);
        sheet.pickEndDay("2024-05-01");
        sheet.pickEndTime(10, 30);
        sheet.submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(
            ConsoleFixture::bodyOf(fixture.requests("PUT", path).value(0)),
            QStringLiteral(R"({"startDate":"2024-05-01 09:00","endDate":"2024-05-01 10:30"})"));
    }

    // Hours and minutes below ten get a leading zero, so 7 and 5 become 07:05, the same form as
    // the times in the periods sent above.
    void timesHaveTwoDigits() {
        QCOMPARE(InquiryDurationAddonViewModel::timeText(7, 5), QStringLiteral("07:05"));
        QCOMPARE(InquiryDurationAddonViewModel::timeText(23, 59), QStringLiteral("23:59"));
    }

  private:
    // One fixture serves the whole class, so what a test leaves in it lasts until the reset in
    // init().
    ConsoleFixture fixture;
};

// The clipboard test needs a QGuiApplication; a plain QCoreApplication offers no clipboard.
AGENT_TEST_MAIN(OrderPagesTest, Gui)
#include "order_pages_test.moc"
