// The home page's logic against the fake back end: the pages made when it
// opens, the remote-service flags, and signing out.
#include "home/home_view_model.h"

#include <QPointer>
#include <QtTest>
#include <chrono>
#include <thread>

#include "console_fixture.h"
#include "envelope.h"
#include "fake_sign_in.h"
#include "global_config.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "home/dashboard_view_model.h"
#include "home/remote_service_flags.h"
#include "home/static_page_view_model.h"
#include "login/login_view_model.h"
#include "network/connection_status.h"
#include "order/agent_order_info_view_model.h"
#include "order/inquiry_order_info_view_model.h"
#include "order/order_manager_view_model.h"
#include "route_config.h"
#include "test_environment.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// The tests script the fake back end's answers under these paths and later count or read the
// recorded requests by the same strings. If one differed from what the console sends, its answer
// would go unused and its count would stay at 0.
const QString kAgentPath = QStringLiteral("/manager/agent/support_remote_service");
const QString kInquiryPath = QStringLiteral("/manager/inquiry/support_remote_service");
const QString kLogoutPath = QStringLiteral("/manager/logout");

// Runs once the view model has taken the answer: continuations of one
// result run in the order they were attached.
bool answerTaken(const Pending<Resp>& request) {
    // The flag lives on the heap and is shared by both callbacks, because an answer may arrive
    // after the wait below has given up and this function has returned; a captured local would be
    // gone by then. Success and failure both count as taken, so false means that the wait ran out.
    auto taken = std::make_shared<bool>(false);
    request.handle(
        nullptr, [taken](const Resp&) { *taken = true; },
        [taken](const QString&) { *taken = true; });
    return QTest::qWaitFor([taken] { return *taken; });
}

// Points the pages made while it lives at a port where nothing listens, and
// the console back at the fake back end when it goes.
class UnreachableServer {
  public:
    explicit UnreachableServer(const FakeBackend& backend) : backend_(backend) {
        // The variable has to change before the reload, since the reload is what makes the new
        // port count for the pages opened next.
        qputenv("AGENT_CONSOLE_PORT", QByteArray::number(unreachablePort()));
        GlobalConfig::reload();
    }
    // Runs at the end of the enclosing block, so pages made after it talk to the fake back end
    // again. The reload comes last here too, once the address is restored.
    ~UnreachableServer() {
        pointConsoleAt(backend_);
        GlobalConfig::reload();
    }
    // A copy would restore the address when it went, while the first object was still meant to
    // keep the server unreachable.
    UnreachableServer(const UnreachableServer&) = delete;
    UnreachableServer& operator=(const UnreachableServer&) = delete;

  private:
    // Held by reference and used in the destructor, so the back end has to outlive this object.
    const FakeBackend& backend_;
};

}  // namespace

// Tests start signed in, script the fake back end and only then open the home page, because its
// requests leave while it is being made. What they check is partly on the view model and partly in
// state that outlives a page: the route stack, the remote-service flags, the stored session in
// RouteConfig and the snack bar history. That shared state is why the fixture is reset before each
// test.
class HomeViewModelTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;

    // The route stack decides how long the page lives, so the returned pointer must not be used
    // once the route has been replaced or the session has ended. A test that needs to look past
    // that point holds a QPointer instead.
    HomeViewModel* openHome() {
        fixture_.navigator().pushNamed(kHomeRoute);
        return fixture_.top<HomeViewModel>();
    }

    // Opens the home page with these answers to both questions and waits
    // until both were taken.
    bool openHomeAnswering(const QByteArray& body, int status = 200) {
        // The answers are queued before the page opens, because it asks both questions at once.
        // Each is good for one request, so a test can call this twice and give the second home
        // page different answers.
        fixture_.backend().answerOnce("GET", kAgentPath, status, body);
        fixture_.backend().answerOnce("GET", kInquiryPath, status, body);
        HomeViewModel* home = openHome();
        return home && answerTaken(home->agentRemoteRequest()) &&
               answerTaken(home->inquiryRemoteRequest());
    }

  private slots:
    void initTestCase() { fixture_.setUp(); }
    void cleanupTestCase() { fixture_.tearDown(); }
    void init() {
        // Reset first, then sign in: the other order could wipe the session that the tests rely
        // on. They expect the token of this sign-in to be "token-1".
        fixture_.reset();
        fixture_.signIn();
    }

    void openingMakesEveryPageAndAsksBothQuestionsAtOnce() {
        // The agency answer waits for the inquiry question: it only comes
        // if the console did not wait for the first answer.
        FakeBackend& backend = fixture_.backend();
        backend.answerWith("GET", kAgentPath, [&backend](const RecordedRequest&) {
            // Waits at most 500 times 10 ms, about 5 seconds, for the other question and then
            // answers anyway. The value sent is true only if that question has arrived, so a
            // console that asked one after the other would fail the checks below instead of
            // hanging here.
            for (int i = 0; i < 500 && backend.requestCount(kInquiryPath) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Answer{
                200, okEnvelope(backend.requestCount(kInquiryPath) > 0), "application/json", {}};
        });
        backend.answer("GET", kInquiryPath, 200, okEnvelope(true));

        HomeViewModel* home = openHome();
        QVERIFY(home);
        QVERIFY(answerTaken(home->agentRemoteRequest()));
        QVERIFY(answerTaken(home->inquiryRemoteRequest()));
        QVERIFY(agentRemoteSupported());
        QVERIFY(inquiryRemoteSupported());
        // value(0) yields an empty request when none was recorded, so a missing question shows up
        // as a failed header comparison rather than an access past the end.
        for (const QString& path : {kAgentPath, kInquiryPath})
            QCOMPARE(backend.requestsTo(path).value(0).header("Authorization"),
                     QStringLiteral("MgrAgent token-1"));

        // All ten pages exist from the start, owned by the home page.
        const auto& pages = home->pageEntries();
        QCOMPARE(int(pages.size()), 10);
        QCOMPARE(home->pages().size(), 10);
        // The order matters: a position in this list is the index that choose(), selectedIndex()
        // and pageEntries() use. The other tests count on it, with 0 for the dashboard, 2 for the
        // goods and 3 for the orders.
        const QStringList sources{
            "home/HomeFragment.qml",          "hospital/HospitalFragment.qml",
            "goods/GoodsManagerFragment.qml", "order/OrderManagerFragment.qml",
            "consult/ConsultGoodsPage.qml",   "inquiry_duration/InquiryDurationServicePage.qml",
            "express/ExpressManagerPage.qml", "home/UserManagerFragment.qml",
            "notice/NoticeManagerPage.qml",   "logcat/LogcatPage.qml"};
        const QVariantList destinations = home->destinations();
        // One more entry than there are pages: index 10 is the sign-out, which has no page behind
        // it. Choosing it opens the logout dialog and leaves the selection alone.
        QCOMPARE(destinations.size(), 11);
        QCOMPARE(destinations.last().toMap().value("label").toString(), QStringLiteral("注销登录"));
        for (int i = 0; i < 10; ++i) {
            // The end of the address is enough here, as it names the file within the module; the
            // prefix in front depends on how the module is packaged.
            QVERIFY2(pages[i].source.toString().endsWith("/AgentConsole/" + sources[i]),
                     qPrintable(pages[i].source.toString()));
            QVERIFY(pages[i].viewModel);
            QCOMPARE(pages[i].viewModel->parent(), home);
        }
        QVERIFY(qobject_cast<DashboardViewModel*>(pages[0].viewModel));
        // The static pages show their rail label.
        for (int i : {6, 7}) {
            // Both indexes use the same view model class, so the title is what tells the two pages
            // apart. It is compared with the destination at the same index, which also catches
            // pages and labels that have slipped against each other.
            auto* page = qobject_cast<StaticPageViewModel*>(pages[i].viewModel);
            QVERIFY(page);
            QCOMPARE(page->title(), destinations[i].toMap().value("label").toString());
        }
        QCOMPARE(home->selectedIndex(), 0);
        // The pages' own first requests went out with the home page too.
        QTRY_COMPARE(backend.requestCount("/manager/hospital/"), 1);
    }

    // A row gives the flags before, the HTTP status and body of the next answer, and the flags
    // after. The flags change only for a successful envelope whose data is a real boolean. Rows
    // start where a loose conversion would show: the number 1 starts from false, because reading
    // it as true would change the flag, and null starts from true for the opposite reason.
    void flagsTakeOnlyBooleans_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("after");
        QTest::newRow("text keeps true") << true << 200 << okEnvelope("true") << true;
        QTest::newRow("number keeps false") << false << 200 << okEnvelope(1) << false;
        QTest::newRow("null keeps true") << true << 200 << okEnvelope(nullptr) << true;
        QTest::newRow("object keeps true") << true << 200 << okEnvelope({{"a", true}}) << true;
        QTest::newRow("not successful keeps true")
            << true << 200 << envelope(200, "x", false, true) << true;
        QTest::newRow("error keeps false") << false << 500 << errorEnvelope(500, "错误") << false;
        QTest::newRow("false replaces true") << true << 200 << okEnvelope(false) << false;
        QTest::newRow("true replaces false") << false << 200 << okEnvelope(true) << true;
    }
    void flagsTakeOnlyBooleans() {
        QFETCH(bool, before);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, after);
        // The first opening puts both flags into the wanted state and the second, on a new home
        // page, brings the answer under test. The flags carry over from one page to the next. The
        // comparisons in between matter, because a row that "keeps" a value proves nothing unless
        // that value was really set.
        QVERIFY(openHomeAnswering(okEnvelope(before)));
        QCOMPARE(agentRemoteSupported(), before);
        QCOMPARE(inquiryRemoteSupported(), before);
        QVERIFY(openHomeAnswering(answer, status));
        QCOMPARE(agentRemoteSupported(), after);
        QCOMPARE(inquiryRemoteSupported(), after);
    }

    void cancellingTheLogoutKeepsPageAndSelection() {
        HomeViewModel* home = openHome();
        // Page 3 is chosen first so that the selection is not the default 0. Otherwise a selection
        // that fell back to the dashboard on opening or cancelling the dialog would go unnoticed.
        home->choose(3);
        QCOMPARE(home->selectedIndex(), 3);
        home->choose(10);
        QVERIFY(home->logoutDialogOpen());
        QCOMPARE(home->selectedIndex(), 3);
        home->cancelLogout();
        QVERIFY(!home->logoutDialogOpen());
        QCOMPARE(home->selectedIndex(), 3);
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
        // Opening the dialog sends nothing by itself; the request belongs to confirmLogout(),
        // which this test never calls.
        QCOMPARE(fixture_.backend().requestCount(kLogoutPath), 0);
        QVERIFY(!RouteConfig::token().isEmpty());
    }

    void aSuccessfulLogoutEndsTheSession() {
        fixture_.backend().answer("POST", kLogoutPath, 200, okEnvelope());
        // A QPointer, because the successful logout deletes this page while the test still asks
        // about it. It turns null on deletion, which is exactly what is waited for further down.
        QPointer<HomeViewModel> home = openHome();
        home->choose(10);
        home->confirmLogout();
        // Checked straight after confirming and before any wait, while the answer is still
        // outstanding. This is the one moment at which busy and open dialog can be seen together.
        QVERIFY(home->logoutBusy());
        QVERIFY(home->logoutDialogOpen());  // with its progress, until the answer
        QTRY_COMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
        QVERIFY(fixture_.top<LoginViewModel>());
        QCOMPARE(fixture_.backend().requestsTo(kLogoutPath).value(0).header("Authorization"),
                 QStringLiteral("MgrAgent token-1"));
        // The session has to go from both places: from the store, which the next start reads, and
        // from memory, where the shared key and the cipher are kept for requests.
        QVERIFY(fixture_.store().keys().isEmpty());
        QVERIFY(!RouteConfig::currentShareKey());
        QVERIFY(!RouteConfig::currentCrypt());
        QTRY_VERIFY(home.isNull());  // the home page and its pages are gone
        QVERIFY(SnackBarService::instance().history().isEmpty());
        // The user's own choice needs no explaining on the sign-in page.
        QCOMPARE(fixture_.top<LoginViewModel>()->signOutNotice(), QString());
    }

    void aFailedLogoutKeepsTheSession_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Three ways to fail: an HTTP error, an envelope with status 200 whose success flag is
        // false, and valid JSON that is no envelope at all. All end in the same general message,
        // so the texts sent by the back end in the first two rows are not what the user sees.
        QTest::newRow("refused") << 500 << errorEnvelope(500, "服务器错误");
        QTest::newRow("not successful") << 200 << envelope(200, "稍后再试", false);
        QTest::newRow("not an envelope") << 200 << QByteArray("[]");
    }
    void aFailedLogoutKeepsTheSession() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fixture_.backend().answer("POST", kLogoutPath, status, body);
        HomeViewModel* home = openHome();
        // Page 5 stands for the user's place before signing out; after the failure the selection
        // must still be 5 and not the dashboard's 0.
        home->choose(5);
        home->choose(10);
        home->confirmLogout();
        // The dialog closing is the sign that the answer was taken. The checks after it describe
        // the state at that moment and need no waiting of their own.
        QTRY_VERIFY(!home->logoutDialogOpen());
        QVERIFY(!home->logoutBusy());
        QCOMPARE(SnackBarService::instance().history(), QStringList{"操作失败"});
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
        QCOMPARE(home->selectedIndex(), 5);
        QCOMPARE(RouteConfig::token(), QStringLiteral("token-1"));
        QVERIFY(RouteConfig::currentShareKey());
        // The stored session survived as well as the one in memory: a restart now would go
        // straight to the home page.
        QCOMPARE(fixture_.nextStartRoute(), kHomeRoute);
        // The back end answered: there is no reason to sign out here only.
        QVERIFY(!home->localSignOutOffered());
    }

    // A logout that cannot reach the back end cannot end the session there;
    // the user may still end it on this computer.
    void anUnreachableLogoutOffersToSignOutHereOnly_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("signed out here") << true;
        QTest::newRow("declined") << false;
    }
    void anUnreachableLogoutOffersToSignOutHereOnly() {
        QFETCH(bool, accepted);
        HomeViewModel* home = nullptr;
        {
            // The block limits the dead port to the making of the home page. That page keeps the
            // address it was made with, so its logout fails even though the configuration points
            // at the fake back end again by the time confirmLogout() runs.
            const UnreachableServer unreachable(fixture_.backend());
            home = openHome();
        }
        home->choose(10);
        home->confirmLogout();
        QTRY_VERIFY(home->localSignOutOffered());
        QVERIFY(!home->logoutDialogOpen());
        QVERIFY(ConnectionStatus::instance().unreachable());
        // Just the newest message is compared. The pages' own first requests went to the same dead
        // port, so the test leaves open what was shown before the logout failed.
        QCOMPARE(SnackBarService::instance().last(), QStringLiteral("操作失败"));
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
        if (accepted) {
            // No waiting here: signing out locally needs no answer from the back end, so the route
            // and the stored session have changed by the time the call returns. Declining below
            // only withdraws the offer, and the next start still opens the home page.
            home->signOutLocally();
            QCOMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
            QVERIFY(fixture_.sessionCleared());
            QCOMPARE(fixture_.nextStartRoute(), kLoginRoute);
        } else {
            home->declineLocalSignOut();
            QVERIFY(!home->localSignOutOffered());
            QCOMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
            QCOMPARE(fixture_.nextStartRoute(), kHomeRoute);
        }
    }

    // A session ended by the back end says why on the sign-in page.
    void aRefusedSessionSaysWhyOnTheSignInPage_data() {
        // The notice depends on the code: 401 stands for an expired session and 441 for a sign-in
        // elsewhere.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("expired") << 401 << QStringLiteral("登录已过期，请重新登录");
        QTest::newRow("signed in elsewhere")
            << 441 << QStringLiteral("您的账号已在其他地方登录，本机已退出，请重新登录");
    }
    void aRefusedSessionSaysWhyOnTheSignInPage() {
        QFETCH(int, status);
        QFETCH(QString, notice);
        // The first question the home page asks is refused, which is enough to end the session.
        // The body says "token无效", a text that must not reach the user; the notice expected is the
        // console's own wording for the code.
        fixture_.backend().answer("GET", kAgentPath, status, errorEnvelope(status, "token无效"));
        fixture_.backend().answer("POST", kLogoutPath, 200, okEnvelope());
        openHome();
        QTRY_VERIFY(fixture_.top<LoginViewModel>());
        QCOMPARE(fixture_.top<LoginViewModel>()->signOutNotice(), notice);
        // Said once: the next sign-in page is a fresh start.
        fixture_.navigator().replaceNamed(kLoginRoute);
        QCOMPARE(fixture_.top<LoginViewModel>()->signOutNotice(), QString());
    }

    // Each card of the dashboard opens its page, on its tab where it has
    // tabs, whatever page and tab were shown before.
    void eachCardOpensItsPage_data() {
        // The page is an index into the rail, and the tab is -1 for pages whose tab is not
        // checked. The three order cards share page 3 and differ in the tab alone: 0, 1 and 2.
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::newRow("hospitals") << "hospitals" << 1 << -1;
        QTest::newRow("services on sale") << "goods" << 2 << 0;
        QTest::newRow("notices") << "notices" << 8 << -1;
        QTest::newRow("agency orders") << "agentOrders" << 3 << 0;
        QTest::newRow("inquiry orders") << "inquiryOrders" << 3 << 1;
        QTest::newRow("consultation orders") << "consultOrders" << 3 << 2;
    }

    void eachCardOpensItsPage() {
        QFETCH(QString, card);
        QFETCH(int, page);
        QFETCH(int, tab);
        HomeViewModel* home = openHome();
        auto* dashboard = qobject_cast<DashboardViewModel*>(home->pageEntries()[0].viewModel);
        auto* goods =
            qobject_cast<GoodsManagerFragmentViewModel*>(home->pageEntries()[2].viewModel);
        auto* orders = qobject_cast<OrderManagerViewModel*>(home->pageEntries()[3].viewModel);
        // The starting point must differ from the expected one, or a card that did nothing would
        // pass. Page 5 is no card's target, the goods start on tab 3 instead of 0, and the orders
        // start on tab 2, except for the card that leads to tab 2, which starts from 1.
        home->choose(5);
        goods->setCurrentIndex(3);
        orders->setCurrentIndex(tab == 2 ? 1 : 2);

        dashboard->openTile(card);
        QCOMPARE(home->selectedIndex(), page);
        if (page == 2) QCOMPARE(goods->currentIndex(), tab);
        if (page == 3) QCOMPARE(orders->currentIndex(), tab);
    }

    // A waiting order opens on its tab, with its details at the page that
    // holds its action (the inquiry tab loads its list first).
    void aWaitingOrderOpensAtThePageOfItsAction_data() {
        // A row key is the tab, a colon and the order's id, so "0:a-4" is agency order a-4 and
        // "1:i-4" an inquiry order. The page counts from 0 while the title counts from 1: page 3
        // goes with "(4/4)".
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        // The same order appears twice because the remote service has a section of its own. With
        // the flag set, the documents are section 4 of 4 at page 3; without it that section drops
        // out and they move to page 2 as "(3/3)".
        QTest::newRow("agency documents, with remote service")
            << true << "0:a-4" << 3 << QStringLiteral("患者资料(4/4)");
        QTest::newRow("agency documents, without remote service")
            << false << "0:a-4" << 2 << QStringLiteral("患者资料(3/3)");
        QTest::newRow("agency return of documents")
            << true << "0:a-6" << 5 << QStringLiteral("邮寄信息(6/6)");
        QTest::newRow("inquiry question")
            << true << "1:i-4" << 3 << QStringLiteral("问诊问题确认(4/4)");
        QTest::newRow("inquiry first question, with remote service")
            << true << "1:i-3" << 2 << QStringLiteral("远程服务(3/3)");
        QTest::newRow("inquiry first question, without remote service")
            << false << "1:i-2" << 1 << QStringLiteral("挂号信息(2/2)");
        QTest::newRow("inquiry period")
            << true << "1:i-6" << 3 << QStringLiteral("问诊问题确认(4/4)");
        QTest::newRow("inquiry result, without remote service")
            << false << "1:i-5" << 3 << QStringLiteral("问诊时长(4/4)");
    }

    void aWaitingOrderOpensAtThePageOfItsAction() {
        QFETCH(bool, remote);
        QFETCH(QString, row);
        QFETCH(int, page);
        QFETCH(QString, title);
        const Json basic = {{"patientName", "张三"}, {"orderDate", "2024-05-01 09:00:00"}};
        const Json part = {{"orderNumber", "N-1"}};
        const Json parts = {{"basicOrderInfo", basic},
                            {"registrationOrderInfo", part},
                            {"remoteServiceOrderInfo", part}};
        // The orders start as copies of the common parts, and update() then adds or replaces whole
        // top-level entries. Later ones build on earlier ones: i-3 is i-2 with another id and
        // step, and i-6 is i-4 with another id and consultationState.
        Json agent4 = parts;
        agent4.update({{"id", "a-4"},
                       {"patientName", "张三"},
                       {"step", 4},
                       {"state", 0},
                       {"resources", {{"sendByPost", false}, {"resources", Json::array()}}}});
        Json agent6 = parts;
        agent6.update({{"id", "a-6"},
                       {"patientName", "李四"},
                       {"step", 6},
                       {"state", 0},
                       {"resources", {{"sendByPost", false}}},
                       {"duration", part},
                       {"trackBack", {{"trackBack", 1}, {"expressNumber", ""}}}});
        Json inquiry4 = parts;
        inquiry4.update({{"id", "i-4"},
                         {"patientName", "王五"},
                         {"step", 4},
                         {"state", 0},
                         {"consultationState", -1}});
        Json inquiry5 = parts;
        inquiry5.update({{"id", "i-5"},
                         {"patientName", "赵六"},
                         {"step", 5},
                         {"state", 0},
                         {"consultationState", 1},
                         {"duration", part},
                         {"inquiryPaymentState", {{"value", 2}, {"name", "已支付"}}}});
        Json inquiry2 = parts;
        inquiry2.update({{"id", "i-2"},
                         {"patientName", "钱七"},
                         {"step", 2},
                         {"state", 0},
                         {"consultationState", -1}});
        Json inquiry3 = inquiry2;
        inquiry3.update({{"id", "i-3"}, {"step", 3}});
        Json inquiry6 = inquiry4;
        inquiry6.update({{"id", "i-6"}, {"consultationState", 1}});
        // Both lists are in place before the home page opens, as its pages start asking while they
        // are made. All rows of the table get the same orders, so the row key alone has to pick
        // the right one.
        fixture_.answerPlain("GET", "/manager/order/agent/", Json::array({agent4, agent6}));
        fixture_.answerPlain("GET", "/manager/order/inquiry/",
                             Json::array({inquiry2, inquiry3, inquiry4, inquiry5, inquiry6}));
        // Waits until the flags are taken before an order is opened, because the number of
        // sections, and with it the expected page, depends on them.
        QVERIFY(openHomeAnswering(okEnvelope(remote)));
        HomeViewModel* home = fixture_.top<HomeViewModel>();
        auto* dashboard = qobject_cast<DashboardViewModel*>(home->pageEntries()[0].viewModel);
        auto* orders = qobject_cast<OrderManagerViewModel*>(home->pageEntries()[3].viewModel);
        // Two waits, since the row must be in the list before it can be opened; indexOf() is
        // negative until then.
        QTRY_VERIFY(dashboard->waitingKnown());
        QTRY_VERIFY(dashboard->waiting()->indexOf(row) >= 0);

        dashboard->openOrder(row);
        QCOMPARE(home->selectedIndex(), 3);
        OrderDetailsViewModel* details = nullptr;
        if (row.startsWith('0')) {
            QCOMPARE(orders->currentIndex(), 0);
            // The details page need not be there when openOrder() returns, as the list it belongs
            // to may still be loading. It is therefore waited for before the pointer is fetched.
            QTRY_VERIFY(orders->agentOrders()->openDetailsPage());
            details = orders->agentOrders()->openDetailsPage();
        } else {
            QCOMPARE(orders->currentIndex(), 1);
            QTRY_VERIFY(orders->inquiryOrders()->openDetailsPage());
            details = orders->inquiryOrders()->openDetailsPage();
        }
        QCOMPARE(details->currentPage(), page);
        // The page index was compared just above, and a mismatch has already left the test, so the
        // lookup uses the expected position. Title and action together show that this is the
        // section where the user has something to do.
        const OrderSection& shown = details->sections().at(page);
        QCOMPARE(shown.title, title);
        QVERIFY(shown.action != OrderSectionAction::None);
    }

    // Every start opens on the dashboard and on the first tab of each page
    // with tabs, whatever was shown before; the agency order list is asked
    // for as the home page opens.
    void everyStartOpensOnTheDashboardAndTheFirstTabs() {
        HomeViewModel* first = openHome();
        // Page 4, goods tab 3 and orders tab 2 are all away from the defaults, so anything carried
        // over to the next home page would show.
        first->choose(4);
        auto* goods =
            qobject_cast<GoodsManagerFragmentViewModel*>(first->pageEntries()[2].viewModel);
        QVERIFY(goods);
        goods->setCurrentIndex(3);
        auto* orders = qobject_cast<OrderManagerViewModel*>(first->pageEntries()[3].viewModel);
        QVERIFY(orders);
        orders->setCurrentIndex(2);
        // The first page's request is awaited before the page is replaced. With the count known to
        // be 1, the 2 at the end can only come from the new page asking again.
        QTRY_COMPARE(fixture_.requestCount("GET", QStringLiteral("/manager/order/agent/")), 1);

        fixture_.navigator().replaceNamed(kHomeRoute);
        HomeViewModel* next = fixture_.top<HomeViewModel>();
        QCOMPARE(next->selectedIndex(), 0);
        QCOMPARE(qobject_cast<GoodsManagerFragmentViewModel*>(next->pageEntries()[2].viewModel)
                     ->currentIndex(),
                 0);
        auto* nextOrders = qobject_cast<OrderManagerViewModel*>(next->pageEntries()[3].viewModel);
        QCOMPARE(nextOrders->currentIndex(), 0);
        QVERIFY(nextOrders->agentOrders());
        // The tabs' view models are made when needed: the agency tab exists from the start because
        // it is shown first, while the consultation tab does not exist until it is opened.
        QVERIFY(!nextOrders->consultOrders());
        QTRY_COMPARE(fixture_.requestCount("GET", QStringLiteral("/manager/order/agent/")), 2);
    }
};

AGENT_TEST_MAIN(HomeViewModelTest, Core)
#include "home_view_model_test.moc"
