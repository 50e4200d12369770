// The home page's dashboard against the fake back end: its counts come from
// the answers the list pages read (told once per answer) and from the
// inquiry and consultation lists it loads itself; the running orders that
// wait for staff are listed the longest waiting first, with how long.
#include "home/dashboard_view_model.h"

#include <QtTest>
#include <memory>

#include "console_fixture.h"
#include "goods/goods_kinds.h"
#include "goods/goods_page_view_model.h"
#include "home/remote_service_flags.h"
#include "hospital/hospital_fragment_view_model.h"
#include "network/authed_http_client.h"
#include "notice/notice_manager_page_view_model.h"
#include "order/agent_order_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "test_main.h"

using namespace agent;

namespace {

// The dashboard asks for these two lists itself, so init() answers both for each test, and the
// tests count requests on these paths to prove that it asks no more often than it must.
const QString kInquiryList = QStringLiteral("/manager/order/inquiry/");
const QString kConsultList = QStringLiteral("/manager/order/consult/");

// Takes the values in row order, so one comparison checks the numbers and the order of the cards
// together. The hospitals card is first, which aFailedPageReloadKeepsTheCounts relies on when it
// reads first().
QStringList tileValues(const DashboardViewModel& dashboard) {
    QStringList values;
    for (int row = 0; row < dashboard.tiles()->count(); ++row)
        values.append(dashboard.tiles()->value(row, "value").toString());
    return values;
}

// Finds the card by its key, so a test about one card does not depend on where it stands. Only the
// three roles the tests read are copied.
QVariantMap tileOf(const DashboardViewModel& dashboard, const QString& key) {
    const KeyedListModel& tiles = *dashboard.tiles();
    const int row = tiles.indexOf(key);
    QVariantMap tile;
    for (const char* role : {"value", "note", "accessibleName"})
        tile.insert(role, tiles.value(row, role));
    return tile;
}

// Flattens each row to "key | title | subtitle", so that one list comparison checks which orders
// wait, in what order and with what wording.
QStringList waitingRows(DashboardViewModel& dashboard) {
    QStringList rows;
    KeyedListModel* waiting = dashboard.waiting();
    for (int row = 0; row < waiting->count(); ++row)
        rows.append(waiting->value(row, "key").toString() + " | " +
                    waiting->value(row, "title").toString() + " | " +
                    waiting->value(row, "subtitle").toString());
    return rows;
}

Json hospitalJson(const char* id, const char* name, const char* area) {
    return {{"id", id},
            {"name", name},
            {"areaName", area},
            {"address", "中山大道1号"},
            {"introduction", "简介"},
            {"cover", ""}};
}

// Only the id and `enable` vary, since `enable` decides whether the goods count as on sale; the
// name repeats the id.
Json goodsJson(const char* id, bool enable) {
    return {{"id", id},
            {"fee", 1000},
            {"feeText", "10"},
            {"discount", 100},
            {"secondaryDiscount", 100},
            {"goodsName", id},
            {"type", 1},
            {"enable", enable}};
}

// Fixed at step 1 and state 0, so consultations made here differ by id alone and each one counts:
// three of them make the card read "3".
Json consultJson(const char* id) {
    return {{"id", id},
            {"userName", "u"},
            {"userId", "U1"},
            {"patientName", "p"},
            {"patientId", "p-1"},
            {"step", 1},
            {"state", 0},
            {"start", "2024-05-01"},
            {"end", "2024-06-30"},
            {"remaining", "12"},
            {"disease", "d"},
            {"description", "x"},
            {"orderInfo", Json::array()},
            {"resources", Json::array()}};
}

// An order part dated `date` (the back end's "yyyy-MM-dd HH:mm:ss").
Json datedPart(const char* date) {
    // The text is passed on as it is. theWaitedTimeReads also sends a date without seconds, a bare
    // day and a word that is no time at all.
    return {{"orderDate", date}};
}

// The least an agent order needs to be counted: `state` 0 is a running order, 1 is not. Dates,
// resources and return parcels come in through `extra`. The user name is built from the id, so
// "a-1" shows up in a row's title as "用户a-1".
Json agentOrder(const char* id, const char* patient, int step, int state,
                Json extra = Json::object()) {
    // The std::string is needed for the user name: a literal and a `const char*` cannot be joined
    // with +.
    Json order = {{"id", id},
                  {"userName", std::string("用户") + id},
                  {"patientName", patient},
                  {"step", step},
                  {"state", state}};
    // Works on the top level only: a key that is already there is replaced whole, not merged.
    for (auto& [key, value] : extra.items()) order[key] = value;
    return order;
}

// `consultationState` is the patient's answer to the question: -1 for none asked or not accepted,
// 0 while it is with the patient, 1 once confirmed. `inquiryPaid` goes into a nested object as its
// "value"; at step 5 the order waits for staff with 2 or 3, but not with 1.
Json inquiryOrder(const char* id, const char* patient, int step, int state, int consultationState,
                  int inquiryPaid = 0, Json extra = Json::object()) {
    Json order = {{"id", id},
                  {"userName", std::string("用户") + id},
                  {"patientName", patient},
                  {"step", step},
                  {"state", state},
                  {"consultationState", consultationState},
                  {"inquiryPaymentState", {{"value", inquiryPaid}, {"name", ""}}}};
    for (auto& [key, value] : extra.items()) order[key] = value;
    return order;
}

// Goes through the same function that takes the back end's answer, with a successful response
// holding a bare boolean. The flag belongs to no dashboard object, so it outlives a test; init()
// puts it back to false.
void setInquiryRemoteService(bool offered) {
    Resp answer;
    answer.success = true;
    answer.result = Json(offered);
    takeInquiryRemoteAnswer(answer);
}

// The moment from which the expected ages are counted. With a real clock the texts would change
// from run to run. Like the orders' dates it carries no time zone.
const QDateTime kNow = QDateTime::fromString("2024-05-10 12:00:00", "yyyy-MM-dd HH:mm:ss");

}  // namespace

// Answers arrive through the event loop, so the tests wait with QTRY_ macros for what a request
// brings and use plain comparisons for what must hold at once. A plain check straight after a call
// therefore also states that no request was needed.
class DashboardViewModelTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;

    // Hands the dashboard a clock that stands still at kNow. theWaitedTimeGrowsWhileHidden builds
    // its own dashboard instead, because it has to move the time.
    std::unique_ptr<DashboardViewModel> makeDashboard() {
        return std::make_unique<DashboardViewModel>(nullptr, [] { return kNow; });
    }

  private slots:
    void initTestCase() { fixture_.setUp(); }
    void cleanupTestCase() { fixture_.tearDown(); }
    // Qt Test runs this before each test function and each data row. The fixture is reset first,
    // so the sign-in and the default answers set after it hold for the coming test. Empty lists
    // make the dashboard's own cards settle at "0"; a test that needs orders sets its answer
    // before it makes the dashboard.
    void init() {
        fixture_.reset();
        fixture_.signIn();
        setInquiryRemoteService(false);
        fixture_.answerPlain("GET", kInquiryList, Json::array());
        fixture_.answerPlain("GET", kConsultList, Json::array());
    }

    // The four lists the pages load as the home page opens are counted from
    // the pages' answers (a kind tab's goods are not the services on sale);
    // the inquiry and consultation lists it asks for itself, once each.
    void countsComeFromThePagesAndItsOwnTwoLists() {
        fixture_.answerSecured("GET", "/manager/hospital/",
                               Json::array({hospitalJson("h-1", "仁和医院", "主院区"),
                                            hospitalJson("h-2", "协和医院", "东院")}));
        fixture_.answerSecured(
            "POST", "/manager/goods/",
            Json::array({goodsJson("g-1", true), goodsJson("g-2", false), goodsJson("g-3", true)}));
        fixture_.answerSecured(
            "GET", "/manager/notice/",
            Json::array({{{"id", "n-1"}, {"title", "开诊"}, {"enable", true}},
                         {{"id", "n-2"}, {"title", "停诊"}, {"enable", false}}}));
        fixture_.answerPlain(
            "GET", "/manager/order/agent/",
            Json::array({agentOrder("a-1", "张三", 4, 0), agentOrder("a-2", "李四", 2, 0),
                         agentOrder("a-3", "王五", 7, 1)}));
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1),
                                          inquiryOrder("i-2", "周二", 6, 1, 1)}));
        fixture_.answerPlain(
            "GET", kConsultList,
            Json::array({consultJson("c-1"), consultJson("c-2"), consultJson("c-3")}));

        // Made before the page view models, so that it is there when their answers come. No event
        // loop runs before the QTRY below, so these checks see the state before any answer.
        const auto dashboard = makeDashboard();
        // Nothing known yet: no count pretends to be zero.
        QCOMPARE(tileValues(*dashboard), QStringList(6, QStringLiteral("—")));
        QVERIFY(!dashboard->waitingKnown());
        // The two notes differ because the causes do: nobody has asked for the hospitals yet,
        // while the dashboard's own request for the inquiry orders is already under way.
        QCOMPARE(tileOf(*dashboard, "hospitals").value("note").toString(),
                 QStringLiteral("该页面的列表尚未加载"));
        QCOMPARE(tileOf(*dashboard, "inquiryOrders").value("note").toString(),
                 QStringLiteral("正在加载"));

        // Constructing these is what loads their lists; nothing else is called on them. They have
        // to stay alive until the answers are in, which is why they are named locals.
        HospitalFragmentViewModel hospitals;
        GoodsPageViewModel allGoods(kAllGoodsKinds);
        GoodsPageViewModel oneKind(1);
        NoticeManagerPageViewModel notices;
        AgentOrderViewModel agentOrders;

        // In card order: both hospitals; g-1 and g-3, as g-2 is disabled; one enabled notice; a-1
        // and a-2, as a-3 has state 1; i-1, as i-2 has state 1; and all three consultations.
        QTRY_COMPARE(tileValues(*dashboard), (QStringList{"2", "2", "1", "2", "1", "3"}));
        QVERIFY(dashboard->waitingKnown());
        QCOMPARE(tileOf(*dashboard, "hospitals").value("accessibleName").toString(),
                 QStringLiteral("医院 2"));
        QCOMPARE(tileOf(*dashboard, "hospitals").value("note").toString(), QString());
        QCOMPARE(fixture_.requestCount("GET", kInquiryList), 1);
        QCOMPARE(fixture_.requestCount("GET", kConsultList), 1);
        // Three running orders are counted above, two agent orders and one inquiry order, yet only
        // two wait for staff: the title is not the sum of the cards.
        QCOMPARE(dashboard->waitingTitle(), QStringLiteral("待处理的订单（2）"));
    }

    // The inquiry tab's own answer replaces what the dashboard loaded.
    void aTabsAnswerIsCountedToo() {
        // Waiting for "0" first makes sure the dashboard's own request is finished. If the answer
        // were changed earlier, the "1" below could come from that request and would prove nothing
        // about the tab.
        const auto dashboard = makeDashboard();
        QTRY_COMPARE(tileOf(*dashboard, "inquiryOrders").value("value").toString(),
                     QStringLiteral("0"));
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1)}));
        InquiryOrderViewModel tab;
        QTRY_COMPARE(tileOf(*dashboard, "inquiryOrders").value("value").toString(),
                     QStringLiteral("1"));
        QCOMPARE(waitingRows(*dashboard).size(), 1);
    }

    // Which running orders wait, for what, and how long: the longest first,
    // measured from the newest time the order carries; one without any
    // time comes last.
    void waitingOrdersShowTheirAgeTheLongestFirst() {
        // At step 4 an order handed over without post waits at once (a-1, a-6), but one to be
        // posted that still has an empty number does not (a-2). At step 6 it is the other way
        // round: the missing return number is what staff must add, so a-3 waits and a-4, with
        // "SF1", does not.
        const Json byHand = {{"sendByPost", false}, {"resources", Json::array()}};
        const Json postedWithoutNumber = {{"sendByPost", true}, {"expressNumber", ""}};
        fixture_.answerPlain(
            "GET", "/manager/order/agent/",
            Json::array({agentOrder("a-1", "张三", 4, 0,
                                    {{"resources", byHand},
                                     {"basicOrderInfo", datedPart("2024-05-01 08:00:00")},
                                     {"registrationOrderInfo", datedPart("2024-05-10 09:00:00")}}),
                         agentOrder("a-2", "李四", 4, 0, {{"resources", postedWithoutNumber}}),
                         agentOrder("a-3", "王五", 6, 0,
                                    {{"trackBack", {{"trackBack", 1}, {"expressNumber", ""}}},
                                     {"duration", datedPart("2024-05-07 11:00:00")}}),
                         agentOrder("a-4", "赵六", 6, 0,
                                    {{"trackBack", {{"trackBack", 1}, {"expressNumber", "SF1"}}}}),
                         agentOrder("a-5", "钱七", 4, 1, {{"resources", byHand}}),
                         agentOrder("a-6", "陈八", 4, 0, {{"resources", byHand}})}));
        // Two of the five wait. i-2 is with the patient, i-4 is unpaid and i-5 has state 3. The
        // question's `commitTime` on i-1 is newer than its registration date, so it has to win
        // although it lies inside the `content` array.
        fixture_.answerPlain(
            "GET", kInquiryList,
            Json::array(
                {inquiryOrder("i-1", "孙一", 4, 0, -1, 0,
                              {{"content", Json::array({{{"state", -1},
                                                         {"content", "q"},
                                                         {"commitTime", "2024-05-10 11:59:30"}}})},
                               {"registrationOrderInfo", datedPart("2024-05-09 10:00:00")}}),
                 inquiryOrder("i-2", "周二", 4, 0, 0),
                 inquiryOrder("i-3", "吴三", 5, 0, 1, 2,
                              {{"duration", datedPart("2024-05-10 11:15:00")}}),
                 inquiryOrder("i-4", "郑四", 5, 0, 1, 1), inquiryOrder("i-5", "冯五", 4, 3, -1)}));

        const auto dashboard = makeDashboard();
        AgentOrderViewModel agentOrders;
        QTRY_VERIFY(dashboard->waitingKnown());
        QTRY_COMPARE(tileOf(*dashboard, "agentOrders").value("value").toString(),
                     QStringLiteral("5"));
        // The newest date counts: a-1 is 3 hours old by 09:00 today, not 9 days by its first date.
        // a-3 waits 3 days and 1 hour, shown as 3 days; i-1 only 30 seconds. a-6 has no date and
        // goes last. The key's prefix is the order kind, 0 for agent and 1 for inquiry, so both
        // kinds share one list.
        QCOMPARE(
            waitingRows(*dashboard),
            (QStringList{
                "0:a-3 | 王五 用户a-3  ·  待添加寄回快递单号 | 代办订单  ·  第6步  ·  已等待 3 天",
                "0:a-1 | 张三 用户a-1  ·  待添加问诊时长 | 代办订单  ·  第4步  ·  已等待 3 小时",
                "1:i-3 | 吴三 用户i-3  ·  待填写问诊结果 | 问诊订单  ·  第5步  ·  已等待 45 分钟",
                "1:i-1 | 孙一 用户i-1  ·  待填写问诊问题 | 问诊订单  ·  第4步  ·  刚刚开始等待",
                "0:a-6 | 陈八 用户a-6  ·  待添加问诊时长 | 代办订单  ·  第4步  ·  等待时长未知"}));
        QCOMPARE(dashboard->waitingTitle(), QStringLiteral("待处理的订单（5）"));
    }

    // What an inquiry order waits for follows its step, the patient's answer
    // to the question and, at the question step, whether inquiry orders have
    // remote service (the flag as it stands when the rows are made).
    void anInquiryOrderWaitsFor_data() {
        // An empty `waitsFor` means the order must not be listed at all. The first two rows differ
        // in the flag alone: at step 2 without remote service the question is due, with it the
        // remote service comes first.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("waitsFor");
        QTest::newRow("registered, no remote service") << false << 2 << -1 << 0 << "待添加问诊问题";
        QTest::newRow("registered, remote service next") << true << 2 << -1 << 0 << "";
        QTest::newRow("remote service done") << true << 3 << -1 << 0 << "待添加问诊问题";
        QTest::newRow("question with the patient") << false << 2 << 0 << 0 << "";
        QTest::newRow("question not accepted") << true << 4 << -1 << 0 << "待填写问诊问题";
        QTest::newRow("question awaits the patient") << true << 4 << 0 << 0 << "";
        QTest::newRow("question confirmed") << false << 4 << 1 << 0 << "待添加问诊时长";
        QTest::newRow("period paid") << false << 5 << 1 << 2 << "待填写问诊结果";
        QTest::newRow("period free") << true << 5 << 1 << 3 << "待填写问诊结果";
        QTest::newRow("period unpaid") << false << 5 << 1 << 1 << "";
    }

    void anInquiryOrderWaitsFor() {
        QFETCH(bool, remote);
        QFETCH(int, step);
        QFETCH(int, answer);
        QFETCH(int, paid);
        QFETCH(QString, waitsFor);
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder("i-1", "孙一", step, 0, answer, paid)}));
        // The list arrives before the flag's answer, as it may at start.
        setInquiryRemoteService(!remote);
        const auto dashboard = makeDashboard();
        // The count does not depend on the flag, so it shows that the list is in while the flag
        // still has the opposite value.
        QTRY_COMPARE(tileOf(*dashboard, "inquiryOrders").value("value").toString(),
                     QStringLiteral("1"));
        // Setting the flag alone does not tell the dashboard; remoteServiceAnswered() does, and
        // the rows are compared right after it without waiting.
        setInquiryRemoteService(remote);
        dashboard->remoteServiceAnswered();
        QStringList expected;
        if (!waitsFor.isEmpty()) expected << waitsFor;
        QStringList shown;
        // A title reads "孙一 用户i-1  ·  待填写问诊问题"; the part from field 1 on is what the order waits
        // for. The separator includes two spaces on either side.
        for (int row = 0; row < dashboard->waiting()->count(); ++row)
            shown << dashboard->waiting()->value(row, "title").toString().section("  ·  ", 1);
        QCOMPARE(shown, expected);
    }

    // Shown again, the rows tell how long the orders have waited by then.
    void theWaitedTimeGrowsWhileHidden() {
        // The dashboard's clock holds a reference to this variable, so it is declared first and
        // destroyed last.
        QDateTime now = kNow;
        fixture_.answerPlain(
            "GET", kInquiryList,
            Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1, 0,
                                      {{"basicOrderInfo", datedPart("2024-05-10 11:30:00")}})}));
        DashboardViewModel dashboard(nullptr, [&now] { return now; });
        dashboard.setShown(true);
        QTRY_COMPARE(dashboard.waiting()->count(), 1);
        QVERIFY(dashboard.waiting()->value(0, "subtitle").toString().endsWith("已等待 30 分钟"));
        dashboard.setShown(false);
        // From 11:30 to 14:00 is two and a half hours, which reads as 2 hours. The check after
        // setShown(true) does not wait, so the rows must be renewed within that call.
        now = now.addSecs(2 * 3600);
        dashboard.setShown(true);
        QVERIFY(dashboard.waiting()->value(0, "subtitle").toString().endsWith("已等待 2 小时"));
    }

    void theWaitedTimeReads_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("reads");
        // The rows sit on both sides of each limit, as the age is cut down to whole units: 59
        // seconds is still "just started", 60 seconds is 1 minute.
        QTest::newRow("seconds ago") << "2024-05-10 11:59:01"
                                     << "刚刚开始等待";
        // A time half an hour ahead gives a negative age, which must read as just started and not
        // as a negative number.
        QTest::newRow("a clock ahead of ours") << "2024-05-10 12:30:00"
                                               << "刚刚开始等待";
        QTest::newRow("one minute") << "2024-05-10 11:59:00"
                                    << "已等待 1 分钟";
        QTest::newRow("59 minutes") << "2024-05-10 11:00:01"
                                    << "已等待 59 分钟";
        QTest::newRow("one hour") << "2024-05-10 11:00:00"
                                  << "已等待 1 小时";
        // One second short of a day: 23:59:59 is cut to 23 hours, and the next row, one second
        // older, is 1 day.
        QTest::newRow("23 hours") << "2024-05-09 12:00:01"
                                  << "已等待 23 小时";
        QTest::newRow("one day") << "2024-05-09 12:00:00"
                                 << "已等待 1 天";
        QTest::newRow("to the minute") << "2024-05-08 11:30"
                                       << "已等待 2 天";
        // A bare day counts from its midnight: 30 and a half days, shown as 30.
        QTest::newRow("a day only") << "2024-04-10"
                                    << "已等待 30 天";
        // Text that cannot be read as a time costs the order its age, not its row: it is still
        // listed, as one without any date is.
        QTest::newRow("not a time") << "昨天"
                                    << "等待时长未知";
    }

    void theWaitedTimeReads() {
        QFETCH(QString, since);
        QFETCH(QString, reads);
        // The UTF-8 bytes live until the end of this statement, which is long enough because the
        // Json keeps its own copy of the text.
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder(
                                 "i-1", "孙一", 4, 0, -1, 0,
                                 {{"basicOrderInfo", datedPart(since.toUtf8().constData())}})}));
        const auto dashboard = makeDashboard();
        QTRY_COMPARE(dashboard->waiting()->count(), 1);
        QVERIFY(dashboard->waiting()->value(0, "subtitle").toString().endsWith(reads));
    }

    // A list it loads itself that fails is no zero: the card says why, and
    // "重试" loads it again.
    void aFailedListOfItsOwnSaysSoAndIsRetried() {
        // Replaces the empty list set by init() for this path only; the inquiry list still loads.
        fixture_.answerFailure("GET", kConsultList, "服务维护中");
        const auto dashboard = makeDashboard();
        QTRY_VERIFY(dashboard->retryOffered());
        QCOMPARE(tileOf(*dashboard, "consultOrders").value("value").toString(),
                 QStringLiteral("—"));
        QCOMPARE(tileOf(*dashboard, "consultOrders").value("note").toString(),
                 QStringLiteral("加载失败：服务维护中"));

        fixture_.answerPlain("GET", kConsultList, Json::array({consultJson("c-1")}));
        dashboard->reload();
        QTRY_COMPARE(tileOf(*dashboard, "consultOrders").value("value").toString(),
                     QStringLiteral("1"));
        QVERIFY(!dashboard->retryOffered());
        // The failed request and the one made by reload().
        QCOMPARE(fixture_.requestCount("GET", kConsultList), 2);
    }

    // A failed reload of a page keeps what its last answer showed.
    void aFailedPageReloadKeepsTheCounts() {
        const auto dashboard = makeDashboard();
        fixture_.answerSecured("GET", "/manager/hospital/",
                               Json::array({hospitalJson("h-1", "仁和医院", "主院区")}));
        HospitalFragmentViewModel hospitals;
        QTRY_COMPARE(tileValues(*dashboard).first(), QStringLiteral("1"));
        fixture_.answerFailure("GET", "/manager/hospital/", "系统繁忙");
        // The spy is set up before the reload so the signal cannot be missed. `answered` comes for
        // a failure too, and the failure text is checked next: without that, the count could be
        // unchanged simply because no answer had arrived.
        QSignalSpy answered(&hospitals, &ListPageViewModel::answered);
        hospitals.reload();
        QVERIFY(answered.wait());
        QVERIFY(!hospitals.failureText().isEmpty());
        QCOMPARE(tileValues(*dashboard).first(), QStringLiteral("1"));
    }

    // A change made elsewhere to a list it loads itself is loaded anew once
    // the dashboard is on screen, not before.
    void aChangeElsewhereIsLoadedWhenShown() {
        const auto dashboard = makeDashboard();
        QTRY_COMPARE(tileOf(*dashboard, "inquiryOrders").value("value").toString(),
                     QStringLiteral("0"));
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1)}));
        // Marks the list as changed without any tab being open. The request count is read straight
        // after it, while the dashboard has not been shown, and must still be 1.
        DataFreshness::instance().markChanged(DataKind::InquiryOrders);
        QCOMPARE(fixture_.requestCount("GET", kInquiryList), 1);
        dashboard->setShown(true);
        QTRY_COMPARE(tileOf(*dashboard, "inquiryOrders").value("value").toString(),
                     QStringLiteral("1"));
        QCOMPARE(fixture_.requestCount("GET", kInquiryList), 2);
        QCOMPARE(fixture_.requestCount("GET", kConsultList), 1);  // it did not change
    }

    void aWaitingRowAndACardAskForTheirPages() {
        fixture_.answerPlain("GET", kInquiryList,
                             Json::array({inquiryOrder("i-1", "孙一", 4, 0, -1)}));
        const auto dashboard = makeDashboard();
        QTRY_COMPARE(dashboard->waiting()->count(), 1);
        // Only "1:i-1" is a row, so the second call must stay silent: one signal in total, with
        // the key split into the order kind and the bare id.
        QSignalSpy asked(dashboard.get(), &DashboardViewModel::orderRequested);
        dashboard->openOrder("1:i-1");
        dashboard->openOrder("1:gone");
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).value<OrderKind>(), OrderKind::Inquiry);
        QCOMPARE(asked.first().at(1).toString(), QStringLiteral("i-1"));

        // A card's key leads to two numbers, 3 and 1 for the inquiry orders; an unknown key sends
        // nothing.
        QSignalSpy pages(dashboard.get(), &DashboardViewModel::pageRequested);
        dashboard->openTile("inquiryOrders");
        dashboard->openTile("gone");
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first().at(0).toInt(), 3);
        QCOMPARE(pages.first().at(1).toInt(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output is included after it; without
// that the meta-object code would be missing when linking.
AGENT_TEST_MAIN(DashboardViewModelTest, Core)
#include "dashboard_view_model_test.moc"
