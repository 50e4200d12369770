// List pages in a real window against the HTTPS fake back end, as staff see
// them: an answer with records that cannot be read shows the others and says
// how many are missing, and a pull on a list ends its indicator at once
// while the rows shown stay until the new answer is in. Any QML warning fails.
#include <QtQml/qqmlextensionplugin.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <functional>

#include "../notice/held_answer.h"
#include "../notice/notice_samples.h"
#include "../order/inquiry_order_samples.h"
#include "console_fixture.h"
#include "envelope.h"
#include "log_capture.h"
#include "notice/notice_manager_page_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "page_window.h"
#include "quick_test_helpers.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

const QString kInquiryList = QStringLiteral("/manager/order/inquiry/");
const QString kConsultList = QStringLiteral("/manager/order/consult/");
const QString kNotices = QStringLiteral("/manager/notice/");

using MakePage = std::function<ListPageViewModel*()>;

Json inquiryOrders() {
    Json unreadable = order_samples::inquiryOrder("i-3", 2);
    unreadable["content"] = Json::array({"哪里不舒服？"});  // a question that is no record
    return Json::array(
        {order_samples::inquiryOrder("i-1", 2), unreadable, order_samples::inquiryOrder("i-2", 3)});
}

Json consultOrders() {
    const auto order = [](const std::string& id) {
        return order_samples::consultOrder(id, 1, "2024-06-01", "2024-06-30", "12", Json::array(),
                                           Json::array());
    };
    Json unreadable = order("c-3");
    unreadable.erase("patientName");
    return Json::array({order("c-1"), unreadable, order("c-2")});
}

Json notices() {
    Json withoutPictures = noticeJson("n-2", "停诊通知", false);
    withoutPictures["images"] = "images/a.png";  // no list: the notice has no pictures
    return Json::array({noticeJson("n-1", "春节安排", false, {}), withoutPictures, 42});
}

}  // namespace

Q_DECLARE_METATYPE(MakePage)

class ListPagesWindowTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    PageWindow ui;

    // The page of `source` over the list `makePage` makes, with its first rows in.
    ListPageViewModel* showList(const char* source, const MakePage& makePage, int rows) {
        ListPageViewModel* page = makePage();
        ui.adopt(page);
        ui.show(source, page);
        if (!QTest::qWaitFor([&] { return page->rows()->count() == rows; })) return nullptr;
        return page;
    }

  private slots:
    void initTestCase() { ui.setUp(fixture, false); }
    void cleanupTestCase() { ui.tearDown(fixture); }
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-l"));
        fixture.pushFirstPage();
        ui.open();
    }
    void cleanup() { ui.close(); }

    void recordsThatCannotBeReadAreCountedOnThePage_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<MakePage>("makePage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("countText");
        QTest::newRow("an inquiry order whose question is no record")
            << "order/InquiryOrder.qml"
            << MakePage([] { return new InquiryOrderViewModel(nullptr, [] { return true; }); }) << 2
            << QStringLiteral("共 2 行，另有 1 条记录无法显示");
        QTest::newRow("a consultation order without a patient")
            << "order/ConsultationService.qml"
            << MakePage([] { return new ConsultationServiceViewModel(); }) << 2
            << QStringLiteral("共 2 行，另有 1 条记录无法显示");
        QTest::newRow("a notice that is no record")
            << "notice/NoticeManagerPage.qml"
            << MakePage([] { return new NoticeManagerPageViewModel(); }) << 2
            << QStringLiteral("共 2 行，另有 1 条记录无法显示");
    }
    void recordsThatCannotBeReadAreCountedOnThePage() {
        QFETCH(QString, source);
        QFETCH(MakePage, makePage);
        QFETCH(int, rows);
        QFETCH(QString, countText);
        fixture.answerPlain("GET", kInquiryList, inquiryOrders());
        fixture.answerPlain("GET", kConsultList, consultOrders());
        fixture.answerSecured("GET", kNotices, notices());
        const LogCapture log;

        ListPageViewModel* page = showList(qPrintable(source), makePage, rows);
        QVERIFY(page);
        QTRY_VERIFY(shownOnScreen(ui.item("listUnreadableNote")));
        QCOMPARE(ui.item("listUnreadableText")->property("text").toString(),
                 QStringLiteral("有 1 条记录无法显示"));
        QCOMPARE(ui.item("rowCount")->property("text").toString(), countText);
        // Logged once, with the reason and without the record's values.
        QCOMPARE(log.count(QStringLiteral("left out 1 unreadable records")), 1);
        QVERIFY2(log.count(QStringLiteral("RespondEntity")) >= 1,
                 qPrintable(log.lines().join('\n')));
        for (const char* value : {"哪里不舒服？", "张三", "慢性胃炎", "春节安排"})
            QVERIFY2(!log.contains(QString::fromUtf8(value)), value);

        // An answer where every record reads takes the note away.
        fixture.answerPlain("GET", kInquiryList,
                            Json::array({order_samples::inquiryOrder("i-1", 2)}));
        fixture.answerPlain(
            "GET", kConsultList,
            Json::array({order_samples::consultOrder("c-1", 1, "2024-06-01", "2024-06-30", "12",
                                                     Json::array(), Json::array())}));
        fixture.answerSecured("GET", kNotices,
                              Json::array({noticeJson("n-1", "春节安排", false, {})}));
        page->reload();
        QTRY_COMPARE(page->rows()->count(), 1);
        QTRY_VERIFY(!ui.item("listUnreadableNote")->isVisible());
        QCOMPARE(ui.item("rowCount")->property("text").toString(), QStringLiteral("共 1 行"));
        QCOMPARE(log.count(QStringLiteral("unreadable records")), 1);
    }

    // A notice whose pictures are no list is a notice without pictures.
    void aNoticeWhosePicturesAreNoListShowsWithoutThem() {
        fixture.answerSecured("GET", kNotices, notices());
        const LogCapture log;
        ListPageViewModel* page = showList(
            "notice/NoticeManagerPage.qml", [] { return new NoticeManagerPageViewModel(); }, 2);
        QVERIFY(page);
        QCOMPARE(page->rows()->value(1, "title").toString(), QStringLiteral("停诊通知"));
        QCOMPARE(page->rows()->value(1, "images").toStringList(), QStringList());
        QTRY_VERIFY(showsText(ui.window(), QStringLiteral("停诊通知")));
        QCOMPARE(log.count(QStringLiteral("left out 1 unreadable records")), 1);
    }

    // The indicator of a pull goes as soon as the finger lets go; the rows
    // stay until the new answer replaces them.
    void aPullEndsItsIndicatorAtOnce() {
        fixture.answerPlain("GET", kInquiryList,
                            Json::array({order_samples::inquiryOrder("i-1", 2)}));
        ListPageViewModel* page = showList(
            "order/InquiryOrder.qml",
            [] { return new InquiryOrderViewModel(nullptr, [] { return true; }); }, 1);
        QVERIFY(page);
        Gate gate;
        const QByteArray twoOrders = okEnvelope(Json::array(
            {order_samples::inquiryOrder("i-1", 2), order_samples::inquiryOrder("i-2", 3)}));
        fixture.backend().answerWith(
            "GET", kInquiryList, [waitForGate = gate.waiter(), twoOrders](const RecordedRequest&) {
                waitForGate();
                Answer answer;
                answer.body = twoOrders;
                return answer;
            });
        const int requests = fixture.requestCount("GET", kInquiryList);

        QQuickItem* list = ui.item("inquiryOrderList");
        QVERIFY(list);
        QPoint at = list->mapToScene(QPointF(list->width() / 2, 80)).toPoint();
        QTest::mousePress(ui.window(), Qt::LeftButton, {}, at);
        for (int step = 0; step < 10; ++step) {
            at.ry() += 20;
            QTest::mouseMove(ui.window(), at, 16);
        }
        QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, at, 16);
        QTRY_COMPARE(fixture.requestCount("GET", kInquiryList), requests + 1);

        // The answer is still held: the indicator is gone, the row is there.
        QTRY_VERIFY(!findItem(list, QStringLiteral("refreshIndicator"))->isVisible());
        QCOMPARE(page->rows()->count(), 1);
        QVERIFY(!page->loading());
        gate.open();
        QTRY_COMPARE(page->rows()->count(), 2);
    }
};

AGENT_TEST_MAIN(ListPagesWindowTest, Gui)
#include "list_pages_window_test.moc"
