// The sign-in page's logic against the fake back end: the checks before
// sending, activation, failures, and pairing with a real key agreement.
#include "login/login_view_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

#include "agent_security/agent_security.h"
#include "console_fixture.h"
#include "envelope.h"
#include "fake_sign_in.h"
#include "home/home_view_model.h"
#include "logging.h"
#include "route_config.h"
#include "security/ecdh.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Activation has no constant, as its path ends in the id that the sign-in answer hands out; the
// tests build it from kRayId.
const QString kLoginPath = QStringLiteral("/api/login/mgr");
const QString kRayId = QStringLiteral("ray-1");

QStringList snackBars() {
    return SnackBarService::instance().history();
}

// The code 201 is the envelope's, not the HTTP status: the callers send this body with status 200.
// It is the code that moves the page into activation mode, and rayId names the activation.
QByteArray initialAnswer(const QString& rayId) {
    return envelope(201, QStringLiteral("操作成功"), true,
                    {{"rayId", rayId.toStdString()}, {"changePasswordNeeded", true}});
}

// A missing or malformed body gives an empty object, so the comparisons that follow fail on empty
// values instead of crashing.
QJsonObject jsonBody(const RecordedRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// Every line the console's own log handler writes, at every level.
QStringList capturedLines;

}  // namespace

// The tests script an answer, open the page, fill in its fields and call proceed(), the one entry
// point for both signing in and activating. The action tells how far the attempt has come:
// Progress while it runs, then Continue if it can be repeated, or Nothing. The key pair behind
// ECDH::instanceHandle() is shared with the page, which lets a test work out the key that a
// request must have carried.
class LoginViewModelTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture_;

    LoginViewModel* openLogin() {
        fixture_.navigator().pushNamed(kLoginRoute);
        return fixture_.top<LoginViewModel>();
    }

    // Signs in with an answer of code 201: the page is in activation mode.
    LoginViewModel* openActivation(const QString& rayId = kRayId) {
        // This leaves one sign-in request behind, which tests that count or index requests have to
        // allow for. Null comes back if the page does not switch in time, so callers check it
        // first.
        fixture_.backend().answer("POST", kLoginPath, 200, initialAnswer(rayId));
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("initial-pw");
        page->proceed();
        if (!QTest::qWaitFor([page] { return page->activationMode(); })) return nullptr;
        return page;
    }

  private slots:
    void initTestCase() {
        // The level is set before logging is installed, so that debug lines reach the sink. The
        // checks for secrets in the log would mean little if the most talkative level were left
        // out.
        qputenv("AGENT_CONSOLE_LOG_LEVEL", "debug");
        installLogging();
        setLogSink([](const QString& line) { capturedLines << line; });
        fixture_.setUp();
    }
    void cleanupTestCase() { fixture_.tearDown(); }
    void init() {
        fixture_.reset();
        // Cleared after the reset, so that lines logged while the previous test's pages are taken
        // down do not count for the next test.
        capturedLines.clear();
    }

    // The user name is checked first: with both fields empty a single message asks for it, and the
    // password is not mentioned.
    void checksBeforeSending_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "请输入用户名";
        QTest::newRow("no user name") << ""
                                      << "pw"
                                      << "请输入用户名";
        QTest::newRow("no password") << "alice"
                                     << ""
                                     << "请输入密码";
    }
    void checksBeforeSending() {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginViewModel* page = openLogin();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("登录"));
        page->setUserName(userName);
        page->setPassword(password);
        page->proceed();
        QCOMPARE(snackBars(), QStringList{message});
        // Nothing was sent: the button is still there.
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
    }

    void loginSendsTheKeyOfThisAttempt() {
        fixture_.backend().answer("POST", kLoginPath, 200, initialAnswer(kRayId));
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("pw 1");
        page->proceed();
        // The button gives way to the progress as soon as proceed() returns, before any answer;
        // this is what keeps the user from pressing twice.
        QCOMPARE(page->action(), LoginViewModel::Action::Progress);
        QVERIFY(fixture_.backend().waitForRequests(1));
        const RecordedRequest request = fixture_.backend().requestsTo(kLoginPath).value(0);
        // An ordered_json object compares its members in sequence, so the order account, password,
        // accessKey is part of what is checked. The password holds a space, which must arrive
        // unchanged.
        const nlohmann::ordered_json expected = {
            {"account", "alice"},
            {"password", "pw 1"},
            {"accessKey", security::exportPubKey(ECDH::instanceHandle()).toStdString()}};
        QCOMPARE(nlohmann::ordered_json::parse(request.body.toStdString()), expected);
        // There is no session yet, so the request must not carry a token.
        QVERIFY(request.header("Authorization").isEmpty());
    }

    // The password typed for signing in becomes the initial password, which the activation request
    // needs again. No message appears, since this answer is a step forward and not a failure.
    void answer201SwitchesToActivation() {
        LoginViewModel* page = openActivation();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("激活帐号"));
        QCOMPARE(page->userName(), QStringLiteral("alice"));
        QCOMPARE(page->password(), QStringLiteral("initial-pw"));  // the initial password
        QCOMPARE(page->activationId(), kRayId);
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
        QVERIFY(snackBars().isEmpty());
    }

    // An empty new password is reported before an empty initial one, as "both empty" shows.
    // "seven77" is one character short of the minimum of 8, while "PassWord1" is long enough with
    // 9 and fails for being common, whatever its capitals. A second entry left empty counts as a
    // mismatch and has no message of its own.
    void checksBeforeActivating_data() {
        QTest::addColumn<QString>("initialPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("newPasswordAgain");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing new") << "initial-pw"
                                     << ""
                                     << ""
                                     << "请输入新密码";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << ""
                                    << "请输入新密码";
        QTest::newRow("initial emptied") << ""
                                         << "new-pass-1"
                                         << "new-pass-1"
                                         << "请输入初始密码";
        QTest::newRow("seven characters") << "initial-pw"
                                          << "seven77"
                                          << "seven77"
                                          << "新密码至少需要8个字符";
        QTest::newRow("a common one, in any case") << "initial-pw"
                                                   << "PassWord1"
                                                   << "PassWord1"
                                                   << "新密码过于常见，请换一个不易猜到的密码";
        QTest::newRow("typed differently twice") << "initial-pw"
                                                 << "new-pass-1"
                                                 << "new-pass-2"
                                                 << "两次输入的新密码不一致";
        QTest::newRow("not typed again") << "initial-pw"
                                         << "new-pass-1"
                                         << ""
                                         << "两次输入的新密码不一致";
    }
    void checksBeforeActivating() {
        QFETCH(QString, initialPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, newPasswordAgain);
        QFETCH(QString, message);
        LoginViewModel* page = openActivation();
        QVERIFY(page);
        // Emptying the initial password is possible because the field stays editable in activation
        // mode; openActivation() had filled it.
        page->setPassword(initialPassword);
        page->setNewPassword(newPassword);
        page->setNewPasswordAgain(newPasswordAgain);
        page->proceed();
        QCOMPARE(snackBars(), QStringList{message});
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
        // The check failed before sending, so the back end must not have seen an activation
        // request at all.
        QVERIFY(fixture_.backend().requestsTo("/api/admin/activate/" + kRayId).isEmpty());
    }

    void anAnswerWithoutActivationIdCannotActivate() {
        fixture_.backend().answer(
            "POST", kLoginPath, 200,
            envelope(201, "操作成功", true, {{"rayId", ""}, {"changePasswordNeeded", true}}));
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("initial-pw");
        page->proceed();
        // The code alone switches the page, even though the id is empty. The new passwords below
        // pass the other checks, so the general message can only be about the missing id.
        QTRY_VERIFY(page->activationMode());
        page->setNewPassword("new-pass-1");
        page->setNewPasswordAgain("new-pass-1");
        page->proceed();
        QCOMPARE(snackBars(), QStringList{"操作失败"});
    }

    void failedActivationBringsTheButtonBack() {
        LoginViewModel* page = openActivation();
        QVERIFY(page);
        const QString path = "/api/admin/activate/" + kRayId;
        // A refusal of the activation, with a text from the back end that the user does get to
        // see, unlike the general message used when there is nothing better to show.
        fixture_.backend().answer("POST", path, 400, errorEnvelope(400, "初始密码错误"));
        page->setNewPassword("new-pass-1");
        page->setNewPasswordAgain("new-pass-1");
        page->proceed();
        QCOMPARE(page->action(), LoginViewModel::Action::Progress);
        // Waiting for the button means waiting for the answer. What was typed stays, and so does
        // the activation mode, so the user can correct the initial password and try again with the
        // same id.
        QTRY_COMPARE(page->action(), LoginViewModel::Action::Continue);
        QCOMPARE(snackBars(), QStringList{"初始密码错误"});
        QVERIFY(page->activationMode());
        QCOMPARE(page->title(), QStringLiteral("激活帐号"));
        QCOMPARE(page->userName(), QStringLiteral("alice"));
        QCOMPARE(page->password(), QStringLiteral("initial-pw"));
        QCOMPARE(page->newPassword(), QStringLiteral("new-pass-1"));

        const QJsonObject body = jsonBody(fixture_.backend().requestsTo(path).value(0));
        QCOMPARE(body.value("initialPassword").toString(), QStringLiteral("initial-pw"));
        QCOMPARE(body.value("newPassword").toString(), QStringLiteral("new-pass-1"));
        QCOMPARE(body.value("accessKey").toString(),
                 security::exportPubKey(ECDH::instanceHandle()));
    }

    void theActivationIdStaysOnePathSegment() {
        // Without encoding, "/" would add a segment and "?" start a query.
        LoginViewModel* page = openActivation("ray/1?x=2");
        QVERIFY(page);
        page->setNewPassword("new-pass-1");
        page->setNewPasswordAgain("new-pass-1");
        page->proceed();
        QVERIFY(fixture_.backend().waitForRequests(2));
        // Index 0 is the sign-in request of openActivation(), index 1 the activation. If the "?"
        // had gone out as it is, the path would end at "ray/1" and "x=2" would turn up as the
        // query.
        const RecordedRequest request = fixture_.backend().requests().value(1);
        QCOMPARE(request.path, QStringLiteral("/api/admin/activate/ray/1?x=2"));
        QVERIFY(request.query.isEmpty());
    }

    // The message comes from the back end when its answer has one to give, as in the first two
    // rows. A success without a token and a body that is no envelope say nothing useful to the
    // user, so both end in the general message.
    void failedSignIn_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 400 << errorEnvelope(400, "用户名或密码错误")
                                 << "用户名或密码错误";
        QTest::newRow("not successful")
            << 200 << envelope(200, "帐号已停用", false) << "帐号已停用";
        QTest::newRow("token missing") << 200
                                       << okEnvelope({{"changePasswordNeeded", false},
                                                      {"permission", "admin"},
                                                      {"diff", "x"},
                                                      {"accessKey", "y"}})
                                       << "操作失败";
        QTest::newRow("not an envelope") << 200 << QByteArray("{\"token\":\"t\"}") << "操作失败";
    }
    void failedSignIn() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        fixture_.backend().answer("POST", kLoginPath, status, body);
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("pw");
        page->proceed();
        QTRY_COMPARE(snackBars(), QStringList{message});
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
        QVERIFY(!page->activationMode());
        // A failed attempt must leave nothing behind: no token is kept, the sign-in page is still
        // the only route and the button is back.
        QVERIFY(RouteConfig::token().isEmpty());
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
    }

    // The table carries the enum as int, and the test casts it back. In both rows without a key
    // the pairing request is answered but the reply cannot be accepted, which is a different case
    // from a request that fails.
    void pairing_data() {
        QTest::addColumn<int>("pairing");
        QTest::addColumn<bool>("keyStored");
        QTest::newRow("accepted") << int(FakeSignIn::Pairing::Accept) << true;
        QTest::newRow("refused") << int(FakeSignIn::Pairing::Refuse) << false;
        QTest::newRow("another origin") << int(FakeSignIn::Pairing::OtherOrigin) << false;
    }
    void pairing() {
        QFETCH(int, pairing);
        QFETCH(bool, keyStored);
        FakeSignIn server;
        server.answerLogin(fixture_.backend(), kLoginPath);
        server.answerPair(fixture_.backend(), FakeSignIn::Pairing(pairing));
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("secret-pw");
        // The home page on its own may be on the stack for a moment only, too short for a repeated
        // look to catch it. Recording each change of the routes keeps that moment for the check
        // below.
        QList<QStringList> routesSeen;
        connect(&fixture_.navigator(), &Navigator::changed, this,
                [&] { routesSeen.append(fixture_.navigator().routeNames()); });
        page->proceed();

        // Sign-in opens the home page. Without a key, the home page's first
        // secured request then ends the session, at a moment that depends on
        // the machine's speed: the login page comes back above it.
        QTRY_VERIFY(routesSeen.contains(QStringList{kHomeRoute}));
        if (keyStored) {
            QCOMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
            QVERIFY(fixture_.top<HomeViewModel>());
        } else {
            QTRY_COMPARE(fixture_.navigator().routeNames(), (QStringList{kHomeRoute, kLoginRoute}));
        }
        // The console proved the challenge it decrypted and sent its random
        // text, a version-4 UUID, encrypted with the agreed key.
        const QJsonObject pairBody =
            jsonBody(fixture_.backend().requestsTo("/manager/pair").value(0));
        QCOMPARE(pairBody.value("origin").toString(), server.challenge());
        // The text form without braces has 36 characters, 32 hexadecimal digits and 4 hyphens;
        // with braces it would have 38.
        QCOMPARE(QUuid::fromString(server.origin()).version(), QUuid::Random);
        QCOMPARE(server.origin().size(), 36);
        QCOMPARE(fixture_.backend().requestsTo("/manager/pair").value(0).header("Authorization"),
                 "MgrAgent " + server.token());

        // Without a key the session is over: the token is gone again, no message claims an
        // encrypted connection, and the next start opens the sign-in page.
        QCOMPARE(RouteConfig::token(), keyStored ? server.token() : QString());
        QCOMPARE(snackBars().contains("加密通信已建立"), keyStored);
        QCOMPARE(RouteConfig::currentShareKey().value_or(QString()),
                 keyStored ? server.sharedKey() : QString());
        QCOMPARE(fixture_.nextStartRoute(), keyStored ? kHomeRoute : kLoginRoute);

        // What the log must never hold, at any level.
        const QStringList secrets{"secret-pw", server.token(), server.sharedKey(),
                                  server.challenge(), server.origin()};
        // Joined into one text, so a secret is found wherever in a line it stands. The lines go
        // back to the start of this test and include the debug level set in initTestCase().
        const QString log = capturedLines.join('\n');
        for (const QString& secret : secrets) QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    void activationLeadsToPairing() {
        LoginViewModel* page = openActivation();
        QVERIFY(page);
        FakeSignIn server;
        // The activation is answered just as a sign-in would be, with token and key material, so
        // from here on the path is the same: pairing, then the home page, without signing in a
        // second time.
        server.answerLogin(fixture_.backend(), "/api/admin/activate/" + kRayId);
        server.answerPair(fixture_.backend(), FakeSignIn::Pairing::Accept);
        page->setNewPassword("new-pass-1");
        page->setNewPasswordAgain("new-pass-1");
        page->proceed();
        QTRY_COMPARE(fixture_.navigator().routeNames(), QStringList{kHomeRoute});
        QCOMPARE(RouteConfig::currentShareKey().value_or(QString()), server.sharedKey());
        QCOMPARE(snackBars(), QStringList{"加密通信已建立"});
    }

    void aFailedPairingStaysOnThePage() {
        FakeSignIn server;
        server.answerLogin(fixture_.backend(), kLoginPath);
        // Here the pairing request itself fails. In contrast to a refused reply in pairing(), the
        // home page is never opened, and the token received from the sign-in is dropped with the
        // attempt.
        fixture_.backend().answer("POST", "/manager/pair", 500, errorEnvelope(500, "服务器错误"));
        LoginViewModel* page = openLogin();
        page->setUserName("alice");
        page->setPassword("pw");
        page->proceed();
        // The attempt failed: its message, and "继续" for the next one.
        QTRY_COMPARE(snackBars(), QStringList{"服务器错误"});
        QCOMPARE(page->action(), LoginViewModel::Action::Continue);
        QCOMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
        QVERIFY(!RouteConfig::currentShareKey());
        QVERIFY(RouteConfig::token().isEmpty());
    }

    void otherSuccessCodes_data() {
        QTest::addColumn<bool>("activating");
        QTest::addColumn<int>("action");
        QTest::newRow("sign-in: nothing to press") << false << int(LoginViewModel::Action::Nothing);
        QTest::newRow("activation: on to the home page")
            << true << int(LoginViewModel::Action::Continue);
    }
    void otherSuccessCodes() {
        QFETCH(bool, activating);
        QFETCH(int, action);
        // A successful envelope with code 202 and no data: neither the 200 of a finished sign-in
        // nor the 201 that asks for activation.
        const QByteArray accepted = envelope(202, "操作成功", true);
        LoginViewModel* page = nullptr;
        if (activating) {
            page = openActivation();
            QVERIFY(page);
            fixture_.backend().answer("POST", "/api/admin/activate/" + kRayId, 200, accepted);
            page->setNewPassword("new-pass-1");
            page->setNewPasswordAgain("new-pass-1");
        } else {
            fixture_.backend().answer("POST", kLoginPath, 200, accepted);
            page = openLogin();
            page->setUserName("alice");
            page->setPassword("pw");
        }
        page->proceed();
        QTRY_COMPARE(int(page->action()), action);
        QVERIFY(snackBars().isEmpty());
        // A second press must not sign in again. The one request counted is the sign-in just made,
        // or in the activation row the one from openActivation().
        page->proceed();
        QCOMPARE(fixture_.backend().requestCount(kLoginPath), 1);
        // The sign-in row ends here: the page stays where it is with no button to press. The
        // activation row goes on to the home page, although its answer brought no token.
        if (!activating) {
            QCOMPARE(fixture_.navigator().routeNames(), QStringList{kLoginRoute});
            return;
        }
        // Without a token the home page's first requests sign out: the login
        // page comes above it (not beneath, while the home page is being made).
        QTRY_COMPARE(fixture_.navigator().routeNames(), (QStringList{kHomeRoute, kLoginRoute}));
    }

    void theKeyPairIsLoggedMasked() {
        LoginViewModel* page = openLogin();
        QVERIFY(page);
        const QString key = security::exportPubKey(ECDH::instanceHandle());
        // The first 6 and the last 4 characters stay readable with 33 stars between them, so the
        // masked text has 43 characters however long the key is and does not give its length away.
        const QString masked = key.left(6) + QString(33, '*') + key.right(4);
        const QStringList expected{
            "keygen-start============================", "pubKeyBytes:" + masked,
            "keygen-end  ============================"};
        // Splitting at the level mark and keeping what follows leaves the bare message, since the
        // part in front of it differs from line to line.
        QStringList logged;
        for (const QString& line : capturedLines)
            if (line.contains("] [DBG] ")) logged << line.section("] [DBG] ", 1);
        for (const QString& line : expected)
            QVERIFY2(logged.contains(line), qPrintable(logged.join('\n')));
        // The lines at all levels are searched this time, not just the debug ones collected above.
        QVERIFY(!capturedLines.join('\n').contains(key));
    }
};

AGENT_TEST_MAIN(LoginViewModelTest, Core)
#include "login_view_model_test.moc"
