// The order page in a real window against the HTTPS fake back end, driven
// with mouse and keys: the list, the detail dialog paged by drag, keys and
// buttons, the inquiry period sheet and the express-number dialog. Any QML
// warning fails. With AGENT_SCREENSHOT_DIR set, the main states are saved.
#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "console_fixture.h"
#include "home/remote_service_flags.h"
#include "order/agent_order_info_view_model.h"
#include "order/order_manager_view_model.h"
#include "order_details_window.h"
#include "order_samples.h"
#include "page/list_table.h"
#include "page_window.h"
#include "picture_answer.h"
#include "quick_test_helpers.h"
#include "test_main.h"

// Drives the order page end to end: a real window loads the QML, a fake back end supplies its
// answers, and the checks read both the items on screen and the view models behind them. The
// window and back end are set up once, while stored answers, sign-in and the open window are
// renewed around each test. A test first shows the page, which creates the view model that the
// other helpers reach through; from there it may open an order's dialog and act on it. Request
// counts tell whether an action reloaded the list, sent something or stayed local.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;
using order_samples::Json;

namespace {

// Replaces the shorter default wait of the QTRY macros, since pictures are fetched and decoded
// before they count as ready.
constexpr int kPictureTimeoutMs = 20000;
const QString kAgentList = QStringLiteral("/manager/order/agent/");

// Orders at every step and in every state, as the list shows them.
Json demoOrders() {
    // The result holds 11 orders, o-1 to o-8 and e-2 to e-4. showOrderPage waits for exactly that
    // number, so adding or removing one here means changing the row counts in the tests as well.
    Json list = Json::array();
    const char* names[] = {"张秀兰", "李建国", "王芳", "赵磊", "陈静", "刘洋", "周婷", "吴强"};
    for (int i = 0; i < 8; ++i) {
        // o-1 gets step 7 in state 1; the others keep state 0 and take their index as step, so o-5
        // is at step 4 and o-7 at step 6. Tests pick orders by these ids for the action their step
        // offers.
        Json order =
            order_samples::agentOrder("o-" + std::to_string(i + 1), i == 0 ? 7 : i, i == 0 ? 1 : 0);
        order["patientName"] = names[i];
        order["basicOrderInfo"]["patientName"] = names[i];
        // o-4 has an empty user name, so the list is also drawn for an order without one.
        if (i == 3) order["userName"] = "";
        list.push_back(order);
    }
    // The states 2, 3 and 4 go with the steps 3, 4 and 5. Filtering by one state's text can
    // therefore leave a single row of the 11.
    for (int state = 2; state <= 4; ++state) {
        Json order = order_samples::agentOrder("e-" + std::to_string(state), state + 1, state);
        order["patientName"] = "孙丽";
        list.push_back(order);
    }
    return list;
}

}  // namespace

// The class is declared in a source file, so its moc output has to be included at the end of that
// file for the slots to be found. The private slots run as tests, except for the set-up and
// clean-up ones and the _data ones, which fill the table of the test they are named after.
class OrderQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    PageWindow ui;
    // Null until showOrderPage runs and replaced on each call, so a test must show the page before
    // it uses this or agentOrders().
    OrderManagerViewModel* viewModel_ = nullptr;  // owned by the window

    // Dereferences without a check. The order view model exists while the first tab is shown and
    // is gone on another tab, so call this only once the first tab is back.
    AgentOrderViewModel& agentOrders() const { return *viewModel_->agentOrders(); }

    // Returns with the list loaded. A failed wait leaves this helper but not the test that called
    // it, as QTest macros return from their own function.
    void showOrderPage() {
        viewModel_ = &ui.own<OrderManagerViewModel>();
        ui.show("order/OrderManagerFragment.qml", viewModel_);
        QTRY_COMPARE(agentOrders().rows()->count(), 11);
    }

    // Clicks the row of the order and waits for its dialog.
    void openOrder(const QString& id, AgentOrderInfoViewModel*& details) {
        // A failure inside the click helper does not stop this function, hence the check after it.
        // On that path details keeps the caller's value, so callers start it at nullptr and verify
        // it before use.
        clickOrderRow(ui, "agentOrderList", *agentOrders().rows(), id);
        if (QTest::currentTestFailed()) return;
        details = agentOrders().openDetailsPage();
    }

    // Walks the item tree under the window and counts visible entry images whose status is 1,
    // which is Image.Ready. The lambda runs again on each retry, so pages and images created
    // meanwhile are found too. A count of 0 passes at the first look.
    void waitForPictures(int count) {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int ready = 0;
                QList<QQuickItem*> pending{ui.window()->contentItem()};
                while (!pending.isEmpty()) {
                    QQuickItem* next = pending.takeLast();
                    // An item counts as visible only if its ancestors are visible too, so images
                    // on a hidden page are left out.
                    if (next->objectName() == QLatin1String("entryImage") && next->isVisible())
                        ready += next->property("status").toInt() == 1;
                    pending.append(next->childItems());
                }
                return ready >= count;
            }(),
            kPictureTimeoutMs);
    }

  private slots:
    void initTestCase() {
        ui.setUp(fixture, true);
        // Agency orders have remote service in these tests.
        Resp remote;
        // The answer is fed in once for the whole run, not per test, and does not go through the
        // fake back end's stored answers.
        remote.success = true;
        remote.result = Json(true);
        takeAgentRemoteAnswer(remote);
    }
    void cleanupTestCase() { ui.tearDown(fixture); }

    void init() {
        // Tests compare request counts with absolute numbers, such as 1 for the first list load,
        // so they depend on starting from a fresh fixture. The answers must be in place before a
        // test shows the page, because the page requests its list at once.
        fixture.reset();
        fixture.signIn(QStringLiteral("token-o"));
        fixture.answerPlain("GET", kAgentList, demoOrders());
        // The second tab gets an empty list: its tests look at the title and the number of
        // requests, not at rows.
        fixture.answerPlain("GET", "/manager/order/inquiry/", Json::array());
        const struct {
            const char* path;
            int width;
            int height;
            const char* colour;
            const char* label;
        } pictures[] = {{"/qr-1.png", 300, 300, "#212121", "QR"},
                        {"/slip-1.png", 360, 200, "#1E88E5", "挂号凭条"},
                        {"/doc-a.png", 240, 320, "#43A047", "资料一"},
                        {"/doc-b.png", 240, 320, "#8E24AA", "资料二"}};
        // The pictures are drawn here rather than read from files. Their sizes and colours differ,
        // so a mix-up is easy to see in the saved screenshots.
        for (const auto& picture : pictures) {
            fixture.backend().answer(
                "GET", picture.path,
                pngAnswer(labelledPicture({picture.width, picture.height}, QColor(picture.colour),
                                          QString::fromUtf8(picture.label), 28)));
        }
        ui.open();
    }

    void cleanup() { ui.close(); }

    void theListAndItsTabs() {
        showOrderPage();
        QVERIFY(shownOnScreen(ui.item("agentOrderTitle")));
        QTRY_VERIFY(!shownOnScreen(ui.item("listProgress")));
        ui.settle();
        saveScreenshot(*ui.window(), "order-list.png");

        // Another tab discards this one and loads its own list.
        clickItem(ui.item("orderTab1"));
        // The view model of the tab left behind must go away, not just be hidden; that is why
        // returning to it costs a second list request below.
        QTRY_VERIFY(!viewModel_->agentOrders());
        QTRY_VERIFY(ui.item("inquiryOrderTitle") && shownOnScreen(ui.item("inquiryOrderTitle")));
        QTRY_COMPARE(fixture.requestCount("GET", "/manager/order/inquiry/"), 1);
        clickItem(ui.item("orderTab0"));
        // Waiting for the second request comes before agentOrders() is used again, because that
        // accessor dereferences a pointer that was null on the other tab.
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        QTRY_COMPARE(agentOrders().rows()->count(), 11);
    }

    // The tabs turn as a paged view's: a mouse drag and a touchpad's
    // sideways scroll over the list show the next or the previous tab.
    void theTabsTurnByDragAndTouchpad() {
        showOrderPage();
        QQuickItem* list = ui.item("agentOrderList");
        QVERIFY(list);
        // The point is 60 pixels below the top of the list, so the drag begins over the rows and
        // has to be told apart from a click or a vertical scroll.
        const QPoint middle = list->mapToScene(QPointF(list->width() / 2, 60)).toPoint();
        // Moves in ten steps with a short delay instead of one jump, so the view sees a gesture in
        // progress. With dx = -300 the pointer goes 30 pixels to the left per step and the release
        // lands at -300.
        const auto dragBy = [&](int dx) {
            QTest::mousePress(ui.window(), Qt::LeftButton, {}, middle);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(ui.window(), middle + QPoint(step * dx / 10, 0), 10);
            QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, middle + QPoint(dx, 0), 10);
        };
        dragBy(-300);
        QTRY_COMPARE(viewModel_->currentIndex(), 1);
        QTRY_COMPARE(fixture.requestCount("GET", "/manager/order/inquiry/"), 1);

        // Describes a finger touchpad that reports pixel scrolling, so the wheel events below are
        // told apart from those of a mouse wheel. It lives on the stack, which suffices because
        // sendEvent delivers before it returns.
        const QPointingDevice touchpad("touchpad", 4243, QInputDevice::DeviceType::TouchPad,
                                       QPointingDevice::PointerType::Finger,
                                       QInputDevice::Capability::Position |
                                           QInputDevice::Capability::Scroll |
                                           QInputDevice::Capability::PixelScroll,
                                       2, 0);
        // Four updates of -40 pixels add up to -160 pixels sideways. Together they must turn
        // exactly one tab, from index 1 to 2, and not one tab per event.
        for (int step = 0; step < 4; ++step) {
            QWheelEvent wheel(middle, ui.window()->mapToGlobal(middle), QPoint(-40, 0),
                              QPoint(-160, 0), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate,
                              false, Qt::MouseEventNotSynthesized, &touchpad);
            QCoreApplication::sendEvent(ui.window(), &wheel);
        }
        QTRY_COMPARE(viewModel_->currentIndex(), 2);

        dragBy(300);
        QTRY_COMPARE(viewModel_->currentIndex(), 1);
        dragBy(300);
        QTRY_COMPARE(viewModel_->currentIndex(), 0);
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
    }

    // However narrow the list, no badge lies over the row's cells or outside
    // the row: a row too narrow for them beside its cells puts them below.
    void badgesStayClearOfTheCells_data() {
        // The column wraps tells whether at least one row is expected to grow taller than a single
        // line at this width.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("as in a small window") << 560 << true;
    }
    void badgesStayClearOfTheCells() {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        // The resize comes before the page is shown, so the list is laid out for this width from
        // the start.
        ui.window()->resize(width, 800);
        showOrderPage();
        QTRY_VERIFY(!shownOnScreen(ui.item("listProgress")));
        ui.settle();
        // The rows are children of the list view's content item, not of the view. Other children
        // may sit there too, so the loop keeps those with a valid orderId.
        QQuickItem* contentItem =
            ui.item("agentOrderList")->property("contentItem").value<QQuickItem*>();
        int badges = 0;
        bool wrapped = false;
        for (QQuickItem* row : contentItem->childItems()) {
            if (!row->property("orderId").isValid() || !row->isVisible()) continue;
            const QRectF rowRect = row->mapRectToScene(row->boundingRect());
            // The three fixed cells take 116 + 116 + 96 = 328 pixels from the row's left edge and
            // 40 pixels in height. Badges placed beside them must start right of 328, and wrapped
            // ones must start below 40.
            const QRectF cells(rowRect.topLeft(), QSizeF(116 + 116 + 96, 40));
            wrapped = wrapped || row->height() > 40;
            QList<QQuickItem*> pending = row->childItems();
            while (!pending.isEmpty()) {
                QQuickItem* next = pending.takeLast();
                pending.append(next->childItems());
                const QString name = next->objectName();
                if ((name != QLatin1String("stateBadge") &&
                     name != QLatin1String("serviceBadge")) ||
                    !next->isVisible())
                    continue;
                // Both rectangles are mapped to the scene, because a badge may be nested at some
                // depth and its own coordinates could not be compared with those of the row.
                const QRectF badge = next->mapRectToScene(next->boundingRect());
                // Names the order and the badge's text in the failure message, since one run
                // checks many badges.
                const QByteArray where = row->property("orderId").toString().toUtf8() + " " +
                                         next->property("text").toString().toUtf8();
                QVERIFY2(!badge.intersects(cells), where.constData());
                QVERIFY2(rowRect.contains(badge), where.constData());
                ++badges;
            }
        }
        // Guards against a pass in which the loops matched nothing, for example after an object
        // name changed. With 11 rows, more than 20 badges means close to two per row.
        QVERIFY(badges > 20);
        QCOMPARE(wrapped, wraps);
        if (wraps) saveScreenshot(*ui.window(), "order-list-narrow.png");
    }

    // Where the list has room, the order number, the order date and the
    // hospital show as columns of their own.
    void widerListsShowMoreColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // The columns appear in stages: the order number fits at 1280, while the date and the
        // hospital need more room. At 800 all three are gone.
        QTest::newRow("1920") << 1920 << QStringList{"orderNumber", "orderDate", "hospital"}
                              << QStringList{};
        QTest::newRow("1280") << 1280 << QStringList{"orderNumber"}
                              << QStringList{"orderDate", "hospital"};
        QTest::newRow("800") << 800 << QStringList{}
                             << QStringList{"orderNumber", "orderDate", "hospital"};
    }
    void widerListsShowMoreColumns() {
        QFETCH(int, width);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ui.window()->resize(width, 800);
        showOrderPage();
        QTRY_VERIFY(!shownOnScreen(ui.item("listProgress")));
        const auto header = [this](const QString& role) {
            return ui.item(("columnHeader_" + role).toUtf8().constData());
        };
        // Wanted columns are waited for, as they may appear after a layout pass. The unwanted ones
        // are then checked at once, when the layout has had that time.
        for (const QString& role : shown)
            QTRY_VERIFY2(shownOnScreen(header(role)), qPrintable(role));
        for (const QString& role : hidden) QVERIFY2(!shownOnScreen(header(role)), qPrintable(role));
        // The rows show the same cells: the first order's number where it shows.
        QTRY_COMPARE(showsText(ui.window(), QStringLiteral("basic-NO-1")),
                     shown.contains(QStringLiteral("orderNumber")));
    }

    // A caption sorts by its column, a press again reverses; the direction
    // is read out as the caption's description; the keyboard presses it too.
    void captionsSortBothWays() {
        showOrderPage();
        QTRY_VERIFY(!shownOnScreen(ui.item("listProgress")));
        // The table sits between the rows and the view and holds the sort order and the filters.
        // Its row numbers differ from those of rows(), which is why the checks below go through
        // mapToSource.
        ListTable& table = *agentOrders().table();
        QQuickItem* patient = ui.item("columnHeader_patientName");
        QVERIFY(shownOnScreen(patient));
        // Reads the description through the accessibility interface, as a screen reader would. An
        // item without an interface yields "none", which matches none of the expected texts.
        const auto description = [](QQuickItem* item) {
            QAccessibleInterface* header = QAccessible::queryAccessibleInterface(item);
            return header ? header->text(QAccessible::Description) : QStringLiteral("none");
        };
        QCOMPARE(description(patient), QStringLiteral("未排序"));
        QCOMPARE(QAccessible::queryAccessibleInterface(patient)->role(), QAccessible::ColumnHeader);
        // The account cannot be sorted: its caption takes no press.
        QVERIFY(!ui.item("columnHeader_account")->isEnabled());

        clickItem(patient);
        QTRY_COMPARE(table.sortColumn(), QStringLiteral("patientName"));
        QVERIFY(!table.sortDescending());
        QCOMPARE(description(patient), QStringLiteral("升序"));
        // 陈 (chen) first, 周 (zhou) last.
        QCOMPARE(
            agentOrders().rows()->value(table.mapToSource(table.index(0, 0)).row(), "patientName"),
            QStringLiteral("陈静"));
        clickItem(patient);
        QTRY_VERIFY(table.sortDescending());
        QCOMPARE(description(patient), QStringLiteral("降序"));
        QCOMPARE(
            agentOrders().rows()->value(table.mapToSource(table.index(0, 0)).row(), "patientName"),
            QStringLiteral("周婷"));

        QQuickItem* step = ui.item("columnHeader_step");
        // Focus is set directly on the caption, then Space and Return each press it once: the
        // first sorts ascending, the second reverses. The patient caption must fall back to
        // unsorted, as one column sorts at a time.
        step->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window(), Qt::Key_Space);
        QTRY_COMPARE(table.sortColumn(), QStringLiteral("step"));
        QTest::keyClick(ui.window(), Qt::Key_Return);
        QTRY_VERIFY(table.sortDescending());
        QCOMPARE(description(step), QStringLiteral("降序"));
        QCOMPARE(description(patient), QStringLiteral("未排序"));
        // This is a static call that needs no table, as what it clears outlasts a single one.
        // Without it this sort order could carry over into later tests.
        ListTable::forgetAll();
    }

    // Searching an order number shows its row and, under it, the field it
    // was found by; a filter narrows the rows from its box.
    void aSearchNamesTheHiddenFieldAndFiltersNarrow() {
        ListTable::forgetAll();
        Json orders = demoOrders();
        // Changes o-3 in place, so the list still has the 11 orders that showOrderPage waits for.
        // The number is stored in capitals and typed in small letters, which makes the search
        // prove that case is ignored.
        orders[2]["basicOrderInfo"]["orderNumber"] = "AG2024060199";
        fixture.answerPlain("GET", kAgentList, orders);
        showOrderPage();
        QTRY_VERIFY(!shownOnScreen(ui.item("listProgress")));
        QQuickItem* search = ui.item("searchField");
        clickItem(search);
        QTRY_VERIFY(search->hasActiveFocus());
        for (const char key : QByteArray("ag2024060199")) QTest::keyClick(ui.window(), key);
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 1);
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("订单编号:AG2024060199")));
        QVERIFY(shownOnScreen(ui.item("matchedField")));
        ui.settle();
        saveScreenshot(*ui.window(), "order-list-found-by-number.png");

        // The field and the table are both cleared by hand, so the return to 11 rows does not
        // depend on how a text set from code reaches the table.
        ui.item("searchField")->setProperty("text", QString());
        agentOrders().table()->setSearchText({});
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 11);
        QQuickItem* state = ui.item("filter_stateText");
        QVERIFY(shownOnScreen(state));
        const int option = static_cast<int>(
            state->property("model").toStringList().indexOf(QStringLiteral("订单已取消")));
        // indexOf gives -1 for a state missing from the box. Index 0 is refused as well, so a
        // match on the first entry would fail too.
        QVERIFY(option > 0);
        // Emits the box's signal with the index, as if the entry had been picked, without opening
        // its list. Only what listens to activated runs.
        QMetaObject::invokeMethod(state, "activated", Q_ARG(int, option));
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 1);
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("显示 1 行，共 11 行")));
        clickItem(ui.item("clearFiltersButton"));
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 11);

        // A range of order days from the range picker: every order is of
        // 2024-05-01, none of today.
        clickItem(ui.item("filter_orderDate"));
        QObject* picker = ui.object("filterRangePicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QQuickItem* day = findItem(picker, QStringLiteral("day_") + today);
        QVERIFY(day);
        // The first click sets the start of the range and the second its end, which makes a range
        // of the single day today. No order falls on it, so the list becomes empty.
        clickItem(day);
        clickItem(day);
        clickItem(findItem(picker, "pickerAccept"));
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 0);
        QTRY_VERIFY(!picker->property("visible").toBool());
        QVERIFY(showsText(ui.window(), QStringLiteral("没有符合搜索和筛选的行")));
        QCOMPARE(ui.item("filter_orderDate")->property("text").toString(),
                 QStringLiteral("下单日期：") + today);
        clickItem(ui.item("clearDates_orderDate"));
        QTRY_COMPARE(ui.item("agentOrderList")->property("count").toInt(), 11);
        ListTable::forgetAll();
    }

    // Opened from the dashboard, the dialog shows the page that holds the
    // order's action, and stays there; an order without one shows its last.
    void aWaitingOrderOpensAtThePageOfItsAction_data() {
        // Page numbers count from 0 and follow the order's step: o-5 at step 4 opens at page 3,
        // o-7 at step 6 at page 5, and o-3 at step 2 at page 1.
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("action");
        QTest::newRow("documents") << "o-5" << 3 << "添加问诊时长信息";
        QTest::newRow("return of documents") << "o-7" << 5 << "添加快递单号";
        QTest::newRow("registration, no action") << "o-3" << 1 << "";
    }

    void aWaitingOrderOpensAtThePageOfItsAction() {
        QFETCH(QString, order);
        QFETCH(int, page);
        QFETCH(QString, action);
        showOrderPage();
        // Opens the dialog by id without a click on the row, so the start page comes from the view
        // model and not from paging.
        agentOrders().openDetailsAtAction(order);
        AgentOrderInfoViewModel* details = agentOrders().openDetailsPage();
        QVERIFY(details);
        QTRY_VERIFY(ui.item("orderPages") && shownOnScreen(ui.item("orderPages")));
        QCOMPARE(details->currentPage(), page);
        waitForPage(ui, *details);
        ui.settle();
        // The page is compared again once the window has settled, which would catch a view that
        // resets the index while it is being laid out.
        QCOMPARE(details->currentPage(), page);
        if (!action.isEmpty()) QTRY_VERIFY(showsText(ui.window(), action));
    }

    // The dialog pages turn with keys, buttons and a mouse drag; a click
    // outside dismisses it without a reload.
    void pagingThroughAnOrder() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;
        openOrder("o-1", details);
        QVERIFY(details);
        // o-1 is at step 7 and has seven pages, 0 to 6, enough to page both ways without reaching
        // the last one.
        QCOMPARE(details->pageCount(), 7);
        waitForPictures(0);
        ui.settle();
        saveScreenshot(*ui.window(), "order-detail-basic.png");

        QTest::keyClick(ui.window(), Qt::Key_Right);
        QTRY_COMPARE(details->currentPage(), 1);
        waitForPictures(1);  // the QR code; the slip is left out with an added registration
        waitForPage(ui, *details);
        ui.settle();
        saveScreenshot(*ui.window(), "order-detail-registration.png");

        QTest::keyClick(ui.window(), Qt::Key_PageDown);
        QTRY_COMPARE(details->currentPage(), 2);
        clickItem(ui.onScreen("nextPageButton"));
        QTRY_COMPARE(details->currentPage(), 3);
        clickItem(ui.onScreen("nextPageButton"));
        QTRY_COMPARE(details->currentPage(), 4);
        waitForPage(ui, *details);
        ui.settle();
        saveScreenshot(*ui.window(), "order-detail-inquiry-period.png");
        QTest::keyClick(ui.window(), Qt::Key_PageUp);
        QTRY_COMPARE(details->currentPage(), 3);
        clickItem(ui.onScreen("previousPageButton"));
        QTRY_COMPARE(details->currentPage(), 2);

        // A drag to the left shows the next page.
        waitForPage(ui, *details);
        QQuickItem* pages = ui.item("orderPages");
        const QPoint middle =
            pages->mapToScene(QPointF(pages->width() / 2, pages->height() / 2)).toPoint();
        QTest::mousePress(ui.window(), Qt::LeftButton, {}, middle);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(ui.window(), middle - QPoint(step * 40, 0), 10);
        QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, middle - QPoint(400, 0), 10);
        QTRY_COMPARE(details->currentPage(), 3);

        QTest::mouseClick(ui.window(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(details->isClosed());
        // The count alone could be read too early. Waiting for the back end to stay quiet first
        // gives a late reload the chance to show up.
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("GET", kAgentList), 1);
    }

    void theInquiryPeriodSheet() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;  // step 4, documents not by post
        openOrder("o-5", details);
        QVERIFY(details);
        // The spy must exist before the button is clicked. It also keeps the signal's argument,
        // the sheet's view model, through which the test later sets the times.
        QSignalSpy asked(details, &AgentOrderInfoViewModel::inquiryDurationRequested);
        // The page with the order's current action is the last one, so the test jumps there
        // instead of paging.
        details->setCurrentPage(details->pageCount() - 1);
        waitForPage(ui, *details);
        QTRY_VERIFY(ui.onScreen("addInquiryDurationButton"));
        clickItem(ui.onScreen("addInquiryDurationButton"));
        QTRY_COMPARE(asked.size(), 1);
        QTRY_VERIFY(ui.popup("inquiryDurationSheet") &&
                    ui.popup("inquiryDurationSheet")->property("opened").toBool());

        // "提交" without a period alerts and sends nothing.
        clickItem(ui.item("durationSubmit"));
        QTRY_VERIFY(ui.popup("durationAlert")->property("opened").toBool());
        QCOMPARE(ui.item("durationAlertText")->property("text").toString(),
                 QStringLiteral("请正确填写问诊时间"));
        clickItem(findItem(ui.popup("durationAlert"), "durationAlertOk"));
        QTRY_VERIFY(!ui.popup("durationAlert")->property("visible").toBool());

        // The start entry opens the date picker.
        clickItem(ui.item("durationStartEntry"));
        QTRY_VERIFY(ui.popup("durationDayPicker")->property("opened").toBool());
        clickItem(findItem(ui.popup("durationDayPicker"), "pickerCancel"));
        QTRY_VERIFY(!ui.popup("durationDayPicker")->property("visible").toBool());
        // Day and time are set on the view model from here on, not through the pickers: from 00:00
        // to 00:45 today. The end text then has to show the day followed by 00:45.
        auto* sheet = asked.value(0).value(0).value<InquiryDurationAddonViewModel*>();
        sheet->pickStartDay(QDate::currentDate().toString("yyyy-MM-dd"));
        sheet->pickStartTime(0, 0);
        sheet->pickEndDay(QDate::currentDate().toString("yyyy-MM-dd"));
        sheet->pickEndTime(0, 45);
        QTRY_COMPARE(ui.item("durationEndText")->property("text").toString(),
                     QDate::currentDate().toString("yyyy-MM-dd") + " 00:45");
        ui.settle();
        saveScreenshot(*ui.window(), "order-inquiry-period-sheet.png");

        // The answer is stored just before the submit that should send something. Success must
        // close the dialog and load the list a second time.
        fixture.answerPlain("PUT", "/manager/inquiryDuration/o-5/agent/duration", nullptr,
                            "问诊时长已添加");
        clickItem(ui.item("durationSubmit"));
        QTRY_VERIFY(details->isClosed());
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
        QTRY_VERIFY(!ui.item("orderPages"));
    }

    // The inquiry period sheet with a picked day and the express-number
    // dialog with a typed number ask before they drop them: "取消" keeps the
    // sheet and its input, "放弃" closes it, sending nothing.
    void anInputIsNotDroppedWithoutAsking_data() {
        QTest::addColumn<bool>("period");  // else the express number
        QTest::addColumn<QString>("how");
        QTest::newRow("period, Escape") << true << "escape";
        QTest::newRow("period, a click outside") << true << "outside";
        QTest::newRow("express number, Escape") << false << "escape";
        QTest::newRow("express number, 取消") << false << "cancel";
    }
    void anInputIsNotDroppedWithoutAsking() {
        QFETCH(bool, period);
        QFETCH(QString, how);
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;
        openOrder(period ? "o-5" : "o-7", details);
        QVERIFY(details);
        QSignalSpy asked(details, &AgentOrderInfoViewModel::inquiryDurationRequested);
        details->setCurrentPage(details->pageCount() - 1);
        waitForPage(ui, *details);
        const char* button = period ? "addInquiryDurationButton" : "addExpressNumberButton";
        QTRY_VERIFY(ui.onScreen(button));
        clickItem(ui.onScreen(button));
        QObject* sheet = nullptr;
        // The popup is assigned inside the retried condition, so sheet ends up pointing at the
        // opened one and the null check covers the tries before it exists.
        QTRY_VERIFY((sheet = ui.popup(period ? "inquiryDurationSheet" : "trackBackDialog")) &&
                    sheet->property("opened").toBool());
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        if (period) {
            QTRY_COMPARE(asked.size(), 1);
            // Only the start day is set. A half-filled period already counts as input that must
            // not be lost.
            asked.value(0).value(0).value<InquiryDurationAddonViewModel*>()->pickStartDay(today);
        } else {
            typeInto(ui.item("expressNumberField"), "SF1");
        }
        const auto input = [&] {
            return period ? ui.item("durationStartText")->property("text").toString()
                          : ui.item("expressNumberField")->property("text").toString();
        };
        const QString entered = period ? today : QStringLiteral("SF1");
        QTRY_COMPARE(input(), entered);
        // Taken after the input was entered and compared at the end, so a request of any kind
        // during the dismissal fails the test.
        const int requests = fixture.backend().requestCount();

        // The second argument performs one attempt to dismiss; the third tells whether the input
        // is still as entered, for the case where the user chooses to keep it.
        dismissAskingFirst(
            sheet,
            [&] {
                if (how == "escape")
                    QTest::keyClick(ui.window(), Qt::Key_Escape);
                else if (how == "outside")
                    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, QPoint(8, 8));
                else
                    clickItem(ui.item("trackBackCancel"));
            },
            [&] { return input() == entered; });
        // Dropping the input closes the sheet alone; the order's dialog beneath it stays open.
        QVERIFY(!details->isClosed());
        QCOMPARE(fixture.backend().requestCount(), requests);
    }

    void theExpressNumberDialog() {
        showOrderPage();
        AgentOrderInfoViewModel* details = nullptr;  // step 6, to be returned
        openOrder("o-7", details);
        QVERIFY(details);
        details->setCurrentPage(details->pageCount() - 1);
        waitForPage(ui, *details);
        QTRY_VERIFY(ui.onScreen("addExpressNumberButton"));
        // An item gets active focus only in an active window, so the window is activated before
        // the dialog opens and its field's focus is checked.
        ui.activate();
        clickItem(ui.onScreen("addExpressNumberButton"));
        QTRY_VERIFY(ui.popup("trackBackDialog") &&
                    ui.popup("trackBackDialog")->property("opened").toBool());
        // The number's field has the keyboard as the dialog opens.
        QTRY_VERIFY(findItem(ui.item("expressNumberField"), "fieldEditor")->hasActiveFocus());

        // Empty: the field says so and nothing is sent.
        clickItem(ui.item("trackBackSubmit"));
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("请输入需寄回的快递单号")));
        QVERIFY(fixture.staysQuiet());
        typeInto(ui.item("expressNumberField"), "SF1234567");
        ui.settle();
        saveScreenshot(*ui.window(), "order-express-number-dialog.png");

        fixture.answerPlain("POST", "/manager/agent/trackedBack/o-7", nullptr, "快递单号已添加");
        clickItem(ui.item("trackBackSubmit"));
        QTRY_VERIFY(details->isClosed());
        // The whole body is compared as text, so an extra field or different spacing would fail as
        // well. The dialog has closed by then, so the request has already been made; without one,
        // value(0) would give an empty default.
        QCOMPARE(ConsoleFixture::bodyOf(
                     fixture.requests("POST", "/manager/agent/trackedBack/o-7").value(0)),
                 QStringLiteral(R"({"expressNumber":"SF1234567"})"));
        QTRY_COMPARE(fixture.requestCount("GET", kAgentList), 2);
    }
};

AGENT_TEST_MAIN(OrderQmlTest, Gui)
#include "order_qml_test.moc"
