// Whatever refusals and late answers arrive, the login page on top can
// always sign in and pair: refusals of a session that has already ended end
// nothing, and every sign-in attempt agrees its key with a key pair of its
// own. Checked through the login page's own sign-in and pairing.
#include <QtTest>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "console_fixture.h"
#include "envelope.h"
#include "fake_sign_in.h"
#include "home/home_view_model.h"
#include "login/login_view_model.h"
#include "network/authed_http_client.h"
#include "route_config.h"
#include "security/ecdh.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

const QString kLoginPath = QStringLiteral("/api/login/mgr");
const QString kHospitalsPath = QStringLiteral("/manager/hospital/");

// The first request waits until the test lets it go, then gets `held`;
// later ones (of the pages that follow) get `later` at once. The state is
// shared with the responders: the fake back end may still call one after
// the test that made it has returned.
class HeldAnswer {
  public:
    FakeBackend::Responder responder(Answer held,
                                     Answer later = {200, okEnvelope(), "application/json", {}}) {
        return [state = state_, held = std::move(held),
                later = std::move(later)](const RecordedRequest&) {
            std::unique_lock lock(state->mutex);
            if (state->taken) return later;
            state->taken = true;
            state->changed.wait(lock, [&] { return state->released; });
            return held;
        };
    }
    void release() {
        {
            std::lock_guard lock(state_->mutex);
            state_->released = true;
        }
        state_->changed.notify_all();
    }
    ~HeldAnswer() { release(); }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool taken = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace

class SessionRecoveryTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;

    // Signs in and pairs on the login page on top; true once the home page
    // shows with the agreed key stored.
    bool signInOnTopPage(FakeSignIn& server) {
        server.answerLogin(fixture_.backend(), kLoginPath);
        server.answerPair(fixture_.backend(), FakeSignIn::Pairing::Accept);
        auto* page = fixture_.top<LoginViewModel>();
        if (page == nullptr) return false;
        page->setUserName("alice");
        page->setPassword("pw");
        page->proceed();
        return QTest::qWaitFor([&] {
            return fixture_.top<HomeViewModel>() != nullptr &&
                   RouteConfig::currentShareKey().value_or(QString()) == server.sharedKey();
        });
    }

  private slots:
    void initTestCase() { fixture_.setUp(); }
    void cleanupTestCase() { fixture_.tearDown(); }
    void init() { fixture_.reset(); }

    void threeRequestsRefusedAtOnce() {
        fixture_.signIn();
        fixture_.navigator().pushNamed(QStringLiteral("/first"));
        fixture_.backend().answer("GET", kHospitalsPath, 401, errorEnvelope(401, "未登录"));
        AuthedHttpClient client;
        int answered = 0;
        for (int i = 0; i < 3; ++i)
            client.loadHospital().handle(
                nullptr, [&](const Resp&) { ++answered; }, [&](const QString&) { ++answered; });
        QTRY_COMPARE(answered, 3);
        QCOMPARE(fixture_.navigator().routeNames().count(kLoginRoute), 1);
        FakeSignIn server;
        QVERIFY(signInOnTopPage(server));
    }

    void aLateSecuredAnswerAfterLogout() {
        fixture_.signIn();
        fixture_.navigator().pushNamed(QStringLiteral("/first"));
        HeldAnswer held;
        Answer secured;
        secured.body =
            okEnvelope({{"data", "x"}, {"signature", "y"}, {"signWrap", "z"}, {"timestamp", 1}});
        fixture_.backend().answerWith("GET", kHospitalsPath, held.responder(secured));
        AuthedHttpClient client;
        bool answered = false;
        client.loadHospital().handle(
            nullptr, [&](const Resp&) { answered = true; },
            [&](const QString&) { answered = true; });
        QVERIFY(fixture_.backend().waitForRequests(1));

        // An ordinary logout, as the home page does it.
        RouteConfig::clearAll();
        fixture_.navigator().replaceNamed(kLoginRoute);
        held.release();
        QTRY_VERIFY(answered);
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
        FakeSignIn server;
        QVERIFY(signInOnTopPage(server));
    }

    void aRefusalOfAnEndedSessionEndsNotTheNext() {
        fixture_.signIn(QStringLiteral("old-token"));
        fixture_.navigator().pushNamed(QStringLiteral("/first"));
        HeldAnswer held;
        Answer refused;
        refused.status = 401;
        refused.body = errorEnvelope(401, "未登录");
        fixture_.backend().answerWith("GET", kHospitalsPath, held.responder(refused));
        AuthedHttpClient client;
        bool answered = false;
        client.loadHospital().handle(
            nullptr, [&](const Resp&) { answered = true; },
            [&](const QString&) { answered = true; });
        QVERIFY(fixture_.backend().waitForRequests(1));
        RouteConfig::callLogout();
        FakeSignIn server;
        QVERIFY(signInOnTopPage(server));

        held.release();
        QTRY_VERIFY(answered);
        QCOMPARE(RouteConfig::token(), server.token());
        QCOMPARE(RouteConfig::currentShareKey().value_or(QString()), server.sharedKey());
        QVERIFY(fixture_.top<HomeViewModel>());
    }

    void aFailedKeyAgreementCanBeRetried() {
        fixture_.navigator().pushNamed(kLoginRoute);
        // The back end's key is unusable for the first attempt only.
        fixture_.backend().answerOnce("POST", kLoginPath, 200,
                                      okEnvelope({{"token", "token-of-a-failed-attempt"},
                                                  {"changePasswordNeeded", false},
                                                  {"permission", "admin"},
                                                  {"diff", "x"},
                                                  {"accessKey", "not a key"}}));
        auto* page = fixture_.top<LoginViewModel>();
        QVERIFY(page);
        page->setUserName("alice");
        page->setPassword("pw");
        page->proceed();
        QTRY_COMPARE(page->action(), LoginViewModel::Action::Continue);
        QCOMPARE(SnackBarService::instance().history(), QStringList{"操作失败"});
        QVERIFY(RouteConfig::token().isEmpty());
        QVERIFY(fixture_.store().keys().isEmpty());
        // The back end's session of the failed attempt is ended there too.
        QVERIFY(fixture_.backend().waitForRequests(2));
        QCOMPARE(fixture_.backend().requestsTo("/manager/logout").value(0).header("Authorization"),
                 QStringLiteral("MgrAgent token-of-a-failed-attempt"));

        const QString firstKey = fixture_.backend().requestsTo(kLoginPath).value(0).body;
        FakeSignIn server;
        QVERIFY(signInOnTopPage(server));
        QVERIFY(fixture_.backend().requestsTo(kLoginPath).value(1).body != firstKey.toUtf8());
    }

    void aRefusedPairingCanBeRetried() {
        fixture_.navigator().pushNamed(kLoginRoute);
        FakeSignIn first;
        first.answerLogin(fixture_.backend(), kLoginPath);
        fixture_.backend().answerOnce("POST", "/manager/pair", 500,
                                      errorEnvelope(500, "服务器错误"));
        auto* page = fixture_.top<LoginViewModel>();
        page->setUserName("alice");
        page->setPassword("pw");
        page->proceed();
        QTRY_COMPARE(SnackBarService::instance().history(), QStringList{"服务器错误"});
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
        QVERIFY(RouteConfig::token().isEmpty());

        FakeSignIn server;
        QVERIFY(signInOnTopPage(server));
    }

    void signInNeedsOnlyWhatItUses() {
        fixture_.navigator().pushNamed(kLoginRoute);
        FakeSignIn server;
        server.sendUnusedFields = false;
        QVERIFY(signInOnTopPage(server));
        QCOMPARE(RouteConfig::token(), server.token());
    }
};

AGENT_TEST_MAIN(SessionRecoveryTest, Core)
#include "session_recovery_test.moc"
