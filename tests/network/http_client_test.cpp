// The two clients against an HTTPS fake back end: the response envelope,
// errors and the session rules they trigger, the authorization header and
// the addresses requests go to.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <thread>

#include "envelope.h"
#include "global_config.h"
#include "navigator.h"
#include "network/authed_http_client.h"
#include "network/http_transport.h"
#include "network/join_url.h"
#include "network/no_authed_http_client.h"
#include "network/resp.h"
#include "network/retry_after.h"
#include "network/transport_activity.h"
#include "network_fixture.h"
#include "route_config.h"
#include "test_environment.h"
#include "test_main.h"

using namespace agent;

namespace {

// Scripts an HTTPS fake back end, sends requests through the signed-in and the public client, and
// compares the outcome with what the back end recorded. An outcome is a decoded response, a
// locally made busy response with code 500, or an error text, and the tables below fix which input
// leads to which. Results arrive through the event loop, so a test starts a request, waits with
// settles() and then reads the pending value. Settings, the connection cache, the stored session
// and the activity counters outlive a single test, so tests that change settings put them back and
// tests that need a fresh handshake clear the cache first. A few tests need no request at all:
// joining addresses, wording a wait, printing a response and reading the timeout setting.
const QString kFlagPath = QStringLiteral("/manager/agent/support_remote_service");
const QString kLogoutPath = QStringLiteral("/manager/logout");

// Builds an envelope whose result is an empty list wrapped in lists, depth levels in total. A
// depth of 2 gives "result":[[]], and the enclosing object adds one more level, so the parser sees
// 3.
QByteArray nestedBody(int depth) {
    QByteArray result = QByteArray(depth, '[') + QByteArray(depth, ']');
    return R"({"code":200,"message":"ok","success":true,"timestamp":1,"result":)" + result + "}";
}

}  // namespace

// Qt Test runs the private slots by name. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH, so column names
// and types must agree between the two.
class HttpClientTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test. The back end started here serves the whole class, which is
    // why connections can be carried over from one test to the next.
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Runs before each row of a table as well as before each plain test, so a row starts with no
    // session, no scripted answers and a request count of zero.
    void init() { fixture.reset(); }

    // The rows fall into three groups: bodies that decode, a failure status with an empty body
    // that becomes a busy response, and bodies that end in an error. For the last group the code,
    // message and success columns are fillers, as the test returns before comparing them.
    void decodesTheEnvelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("endsWithError");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("success");

        const QByteArray json = "application/json";
        QTest::newRow("2xx envelope")
            << 200 << okEnvelope(true, "好") << json << false << 200LL << "好" << true;
        QTest::newRow("2xx null result")
            << 200 << okEnvelope(nullptr, "空") << json << false << 200LL << "空" << true;
        QTest::newRow("JSON type with charset")
            << 200 << okEnvelope(false) << QByteArray("application/json; charset=utf-8") << false
            << 200LL << "success" << true;
        // A missing result is accepted just as a null one is, while a missing code, further down,
        // is an error.
        QTest::newRow("2xx without result")
            << 200 << QByteArray(R"({"code":200,"message":"无","success":true,"timestamp":1})")
            << json << false << 200LL << "无" << true;
        // The first result is a text, which this operation refuses (see the row with a result of
        // another kind). The row can pass only if the later true replaces it.
        QTest::newRow("2xx repeated result: the last counts")
            << 200
            << QByteArray(
                   R"({"code":200,"result":"x","message":"重","success":true,"timestamp":1,"result":true})")
            << json << false << 200LL << "重" << true;
        // The fast parser refuses numbers beyond 64 bits; the body is then read as a JSON value.
        QTest::newRow("2xx with a number beyond 64 bits")
            << 200
            << QByteArray(
                   R"({"code":200,"message":"大","success":true,"timestamp":1,"result":true,"n":18446744073709551616})")
            << json << false << 200LL << "大" << true;
        QTest::newRow("500 with JSON body") << 500 << errorEnvelope(500, "数据库不可用") << json
                                            << false << 500LL << "数据库不可用" << false;
        // The code is 500 although the status is 404: with no body to decode, the client supplies
        // its own busy response instead of passing the status on.
        QTest::newRow("404 with empty body")
            << 404 << QByteArray() << json << false << 500LL << "系统繁忙" << false;
        QTest::newRow("2xx without code")
            << 200 << QByteArray(R"({"message":"ok","success":true,"timestamp":1})") << json << true
            << 0LL << "" << false;
        // The text "true" is not taken for the boolean, so a wrongly typed field fails the whole
        // envelope.
        QTest::newRow("2xx with a text success")
            << 200 << QByteArray(R"({"code":200,"message":"ok","success":"true","timestamp":1})")
            << json << true << 0LL << "" << false;
        // The envelope itself is well formed. The error comes from the operation, which expects a
        // boolean result and gets a text.
        QTest::newRow("2xx result of another kind")
            << 200 << okEnvelope("yes") << json << true << 0LL << "" << false;
        // Compare the 404 row: an empty body is tolerated with a failure status, but a success
        // status promises an envelope, so here it is an error.
        QTest::newRow("2xx empty body")
            << 200 << QByteArray() << json << true << 0LL << "" << false;
        // The same kind of body as in the first row, with a different content type. The type alone
        // decides that it is not read as an envelope.
        QTest::newRow("2xx text body")
            << 200 << okEnvelope(true) << QByteArray("text/plain") << true << 0LL << "" << false;
        QTest::newRow("502 text body") << 502 << QByteArray("<html>bad gateway</html>")
                                       << QByteArray("text/html") << true << 0LL << "" << false;
        // Valid JSON with the right content type, but a list has no fields to read, so a failure
        // status does not turn it into a busy response.
        QTest::newRow("500 JSON list body")
            << 500 << QByteArray("[1,2]") << json << true << 0LL << "" << false;
        QTest::newRow("2xx invalid JSON")
            << 200 << QByteArray(R"({"code":)") << json << true << 0LL << "" << false;
    }

    void decodesTheEnvelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, endsWithError);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        QFETCH(bool, success);

        // Without a token the client would sign out before sending, and the check at the end that
        // preferences remain would fail.
        fixture.signIn();
        fixture.backend().answer("GET", kFlagPath, status, body, contentType);
        // The client is a temporary that is gone at the end of this statement, so the pending
        // result must not depend on it while the request is under way.
        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        // A decoding failure must carry a text. It is reported through the error side of the
        // pending result and not as a response with success false.
        if (endsWithError) {
            QVERIFY(pending.hasError());
            QVERIFY(!pending.error().isEmpty());
            return;
        }
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        const Resp& resp = pending.value();
        QCOMPARE(resp.code, code);
        QCOMPARE(resp.message, message);
        QCOMPARE(resp.success, success);
        // Holds for both sources of a timestamp: the one in the body, which is 1 in the
        // handwritten rows, and the clock reading in a busy response.
        QVERIFY(resp.timestamp > 0);
        QVERIFY(!RouteConfig::preferences()->keys().isEmpty());  // nothing signed out
    }

    // A refusal for too many requests says how long to wait, from its
    // Retry-After; without one, or with one that cannot be read, the
    // message stays as the back end wrote it.
    void tooManyRequestsSayHowLongToWait_data() {
        // The wait either replaces the vague ending of the message or, where that ending is
        // absent, follows the message in brackets.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");  // "": no header
        QTest::addColumn<QString>("sent");           // "": no body
        QTest::addColumn<QString>("shown");
        const QString later = QStringLiteral("登录失败次数过多，请稍后再试");
        QTest::newRow("seconds") << 429 << QByteArray("30") << later
                                 << QStringLiteral("登录失败次数过多，请 30 秒后再试");
        // Minutes are rounded up: 61 seconds become 2 minutes, so a user who waits as told is not
        // refused again for coming a second early.
        QTest::newRow("minutes") << 429 << QByteArray("61") << later
                                 << QStringLiteral("登录失败次数过多，请 2 分钟后再试");
        QTest::newRow("another message") << 429 << QByteArray("5") << QStringLiteral("上传受限")
                                         << QStringLiteral("上传受限（请 5 秒后再试）");
        // With no body the busy text stands in for the message, and the wait is added to that.
        QTest::newRow("no body") << 429 << QByteArray("5") << ""
                                 << QStringLiteral("系统繁忙（请 5 秒后再试）");
        QTest::newRow("a date long past")
            << 429 << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT") << later << later;
        QTest::newRow("unreadable") << 429 << QByteArray("soon") << later << later;
        QTest::newRow("no header") << 429 << QByteArray() << later << later;
        // The header is readable, yet the message stays unchanged, because the wait is added for
        // status 429 and not for 503.
        QTest::newRow("not a 429")
            << 503 << QByteArray("30") << QStringLiteral("维护中") << QStringLiteral("维护中");
    }
    void tooManyRequestsSayHowLongToWait() {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        Answer answer;
        answer.status = status;
        // An empty text column means no body at all, not an envelope with an empty message.
        answer.body = sent.isEmpty() ? QByteArray() : errorEnvelope(status, sent);
        if (!retryAfter.isEmpty()) answer.headers.insert("Retry-After", retryAfter);
        fixture.backend().answer("POST", "/api/login/mgr", answer);
        // Signing in goes through the public client, so no session is needed beforehand. The
        // answer's status decides the outcome here, not the credentials.
        const auto pending = NoAuthedHttpClient().login(
            QStringLiteral("demo"), QStringLiteral("wrong-password"), QStringLiteral("key"));
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        // A refusal is still a value: the caller gets a response with success false and a message
        // fit to show.
        QVERIFY(!pending.value().success);
        QCOMPARE(pending.value().message, shown);
    }

    void waitsInWords_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("seconds");  // -1: none
        QTest::addColumn<QString>("words");
        // Zero is a readable wait, so the optional holds 0, but "0 seconds" would be odd to read
        // and the general wording is used.
        QTest::newRow("zero") << QByteArray("0") << 0 << QStringLiteral("请稍后再试");
        // Spaces around the number are ignored, and 59 is the last value worded in seconds.
        QTest::newRow("59 s") << QByteArray(" 59 ") << 59 << QStringLiteral("请 59 秒后再试");
        QTest::newRow("60 s") << QByteArray("60") << 60 << QStringLiteral("请 1 分钟后再试");
        // A date is turned into a distance from the given time: 12:01:30 less 12:00:00 is 90
        // seconds, which rounds up to 2 minutes. The weekday and zone follow the HTTP date format.
        QTest::newRow("a date 90 s on") << QByteArray("Sat, 02 Jan 2027 12:01:30 GMT") << 90
                                        << QStringLiteral("请 2 分钟后再试");
        QTest::newRow("negative") << QByteArray("-5") << -1 << QString();
        QTest::newRow("empty") << QByteArray() << -1 << QString();
    }
    void waitsInWords() {
        QFETCH(QByteArray, header);
        QFETCH(int, seconds);
        QFETCH(QString, words);
        // The current time is passed in, so the date row gives the same 90 seconds whenever the
        // test runs. It must be UTC to match the GMT in the header.
        const QDateTime now(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC);
        const std::optional<qint64> wait = retryAfterSeconds(header, now);
        // Compares both directions: a header that should be refused must give no value, and a
        // readable one must give one, including 0.
        QCOMPARE(wait.has_value(), seconds >= 0);
        if (!wait) return;
        QCOMPARE(*wait, qint64(seconds));
        QCOMPARE(waitText(*wait), words);
    }

    // The body object is one level, so a result of 63 levels is the deepest
    // body accepted. Logout takes a result of any kind.
    void nestingLimit_data() {
        // The column counts the levels of the result alone. With the object around it, 63 makes 64
        // and passes, 64 makes 65 and fails.
        QTest::addColumn<int>("resultDepth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("64 levels in all") << 63 << true;
        QTest::newRow("65 levels in all") << 64 << false;
        // Far past the limit, a parser that recursed once per level could exhaust the stack. The
        // request has to end in the same ordinary error as one level too many.
        QTest::newRow("100000 levels") << 100000 << false;
    }

    void nestingLimit() {
        QFETCH(int, resultDepth);
        QFETCH(bool, accepted);
        fixture.signIn();
        // Logout is used because its result may be a list. The flag request would refuse a list
        // for its kind, and the depth would not be what was tested.
        fixture.backend().answer("POST", kLogoutPath, 200, nestedBody(resultDepth));
        const auto pending = AuthedHttpClient().logout();
        QVERIFY(settles(pending));
        if (accepted) {
            QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
            QVERIFY(pending.value().result->is_array());
        } else {
            QVERIFY(pending.hasError());
            // The error names the limit, which tells this refusal apart from a body that is merely
            // malformed.
            QVERIFY2(pending.error().contains("64"), qPrintable(pending.error()));
        }
    }

    // The result is handed on as a JSON value, so a boolean true prints as true without quotes and
    // callers convert it themselves.
    void resultIsKeptAsJson() {
        fixture.signIn();
        fixture.backend().answer("GET", kFlagPath, 200, okEnvelope(true, "ok"));
        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().result.has_value());
        QCOMPARE(jsonText(*pending.value().result), QStringLiteral("true"));
    }

    // A new TLS connection needs no turn of the UI thread: the request
    // reaches the back end while that thread is busy (making a page,
    // drawing a frame), and its answer is waiting when the thread is free.
    void requestsGoOutWhileTheUiThreadIsBusy() {
        fixture.signIn();
        fixture.backend().answer("GET", kFlagPath, 200, okEnvelope(true, "ok"));
        HttpTransport::clearConnections();  // a handshake of its own
        const TransportActivity& activity = TransportActivity::instance();
        // The activity counters belong to one shared instance, and earlier tests have already
        // added to them, so the test compares a difference and not a total.
        const int settledBefore = activity.settledCount();
        const auto pending = AuthedHttpClient().supportAgentRemote();
        // Checked before the event loop has run: a request counts as in flight from the call
        // itself, not from when its connection opens.
        QCOMPARE(activity.inFlight(), 1);
        // Busy without running the event loop.
        QDeadlineTimer deadline(10000);
        // Yielding gives other threads time but handles no events here. If a step of the handshake
        // or the sending needed this thread's event loop, the count would stay 0 until the 10
        // seconds ran out.
        while (fixture.backend().requestCount(kFlagPath) == 0 && !deadline.hasExpired())
            std::this_thread::yield();
        QCOMPARE(fixture.backend().requestCount(kFlagPath), 1);
        // Even if the answer has already arrived, the result must not be delivered until this
        // thread handles events. Callers can therefore attach to a pending result without racing
        // its completion.
        QVERIFY(!pending.isFinished());
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().code, 200);
        // Settling moves the request from one counter to the other: in flight returns to 0 and
        // settled grows by exactly one.
        QCOMPARE(activity.inFlight(), 0);
        QCOMPARE(activity.settledCount(), settledBefore + 1);
    }

    // A connection that cannot be made is reported like a busy back end, as a value with code 500,
    // and not as an error text.
    void unreachableHostIsBusy() {
        fixture.signIn();
        qputenv("AGENT_CONSOLE_PORT", QByteArray::number(unreachablePort()));
        GlobalConfig::reload();
        // The client takes its address while the settings name the unreachable port. It keeps that
        // address after the settings are restored below, which is what lets the restoring happen
        // before the request is sent.
        const AuthedHttpClient client;
        // Restored before the first check, because a failing check returns from the function at
        // once and would leave later tests with the unreachable port.
        pointConsoleAt(fixture.backend());
        GlobalConfig::reload();

        const auto pending = client.supportAgentRemote();
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().code, 500);
        QCOMPARE(pending.value().success, false);
        QCOMPARE(pending.value().message, QStringLiteral("系统繁忙"));
        QVERIFY(!pending.value().result);
    }

    // The trusted list holds the CA file's certificates and nothing more: the
    // system CAs are looked up one at a time during a handshake rather than
    // all parsed before the first request (the trusted requests above show
    // the CA file at work, the untrusted one below that nothing else is).
    void caFileIsAddedWithoutParsingTheSystemStore() {
        const QString caFile = GlobalConfig::caFile();
        QVERIFY(!caFile.isEmpty());
        // The configuration is inspected directly, without a request. The comparison is of whole
        // lists, so an additional certificate would fail it as surely as a missing one.
        const QSslConfiguration configuration = HttpTransport::sslConfiguration();
        QCOMPARE(configuration.caCertificates(), QSslCertificate::fromPath(caFile, QSsl::Pem));
        // The peer's certificate must be verified as well: a short list of authorities would mean
        // nothing if verification were switched off.
        QCOMPARE(configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
    }

    // Without the test CA the fake back end's certificate is not trusted:
    // the handshake fails and no request reaches it.
    void untrustedServerIsBusy() {
        fixture.signIn();
        fixture.backend().answer("GET", kFlagPath, 200, okEnvelope(true));
        HttpTransport::clearConnections();  // no trusted connection to reuse
        // The CA setting is read again only on reload, so removing the variable and reloading
        // belong together, and both must precede the request.
        qunsetenv("AGENT_CONSOLE_CA_FILE");
        GlobalConfig::reload();
        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        // Cached connections keep the TLS configuration they were made with.
        HttpTransport::clearConnections();
        // The trusted settings come back before the outcome is compared, so a wrong message here
        // does not spill over into later tests.
        pointConsoleAt(fixture.backend());
        GlobalConfig::reload();

        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().code, 500);
        QCOMPARE(pending.value().message, QStringLiteral("系统繁忙"));
        // Separates a failed handshake from a request that was sent and then answered badly: both
        // could look busy to the caller, but the second would be counted.
        QCOMPARE(fixture.backend().requestCount(), 0);
    }

    // Status 401 ends the session locally, while 441 first sends a logout and then ends it. The
    // message column is the one from the first answer, since the logout's own text must not
    // replace it.
    void rejectedSessions_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("logoutStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("logoutRequests");
        QTest::addColumn<bool>("signedOut");

        QTest::newRow("401") << 401 << errorEnvelope(401, "请重新登录") << 200 << "请重新登录" << 0
                             << true;
        // The status alone does not sign the user out. With no envelope to read, the answer is
        // treated as busy and the session survives.
        QTest::newRow("401 with empty JSON body")
            << 401 << QByteArray() << 200 << "系统繁忙" << 0 << false;
        QTest::newRow("441") << 441 << errorEnvelope(441, "账号已在别处登录") << 200
                             << "账号已在别处登录" << 1 << true;
        // A logout that is itself answered 441 must not set off another logout, or the two would
        // chase each other without end.
        QTest::newRow("441, logout answered 441") << 441 << errorEnvelope(441, "账号已在别处登录")
                                                  << 441 << "账号已在别处登录" << 1 << true;
        // Here two rules could end the session, the 441 and the logout's 401. The test expects one
        // login page all the same.
        QTest::newRow("441, logout answered 401") << 441 << errorEnvelope(441, "账号已在别处登录")
                                                  << 401 << "账号已在别处登录" << 1 << true;
    }

    void rejectedSessions() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, logoutStatus);
        QFETCH(QString, message);
        QFETCH(int, logoutRequests);
        QFETCH(bool, signedOut);

        // Created before the request so that it is there to record the navigation that signing out
        // causes.
        Navigator navigator(nullptr);
        fixture.signIn(QStringLiteral("tok-441"));
        fixture.backend().answer("GET", kFlagPath, status, body);
        // The logout's failure text, "again", differs from the expected message, so a mix-up of
        // the two answers would show.
        fixture.backend().answer(
            "POST", kLogoutPath, logoutStatus,
            logoutStatus == 200 ? okEnvelope() : errorEnvelope(logoutStatus, "again"));

        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().message, message);
        QCOMPARE(pending.value().success, false);

        // The session ends when the chain (if any) has completed.
        if (signedOut) QTRY_VERIFY(fixture.sessionCleared());
        // No further request may follow: a bounded wait for one that must not come.
        QVERIFY(fixture.backend().waitForRequests(1 + logoutRequests));
        // For a 441 row two requests are expected, the flag and the logout, so this waits 300 ms
        // for a third. For a 401 row it waits for a second.
        QVERIFY(!fixture.backend().waitForRequests(2 + logoutRequests, 300));
        // Signed out once: one login page, not one per rule that fired.
        QCOMPARE(navigator.routeNames(),
                 signedOut ? QStringList{QStringLiteral("/login")} : QStringList{});
        const QList<RecordedRequest> logouts = fixture.backend().requestsTo(kLogoutPath);
        QCOMPARE(logouts.size(), logoutRequests);
        // The logout must still carry the old token, which shows that the token is cleared after
        // the logout request has been built, not before.
        for (const RecordedRequest& logout : logouts)
            QCOMPARE(logout.header("Authorization"), QStringLiteral("MgrAgent tok-441"));
        if (!signedOut) QVERIFY(!fixture.sessionCleared());
    }

    // A redirect is never followed, to another origin least of all: the
    // token and the sign-in body stay with the back end they were meant for.
    void redirectsAreAnswersNotDetours_data() {
        // Status 307 and 308 ask a client to repeat the method and body, so they are the ones
        // paired with the sign-in. The token rows use a plain GET.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signIn");
        QTest::newRow("302, token") << 302 << false;
        QTest::newRow("307, token") << 307 << false;
        QTest::newRow("307, sign-in body") << 307 << true;
        QTest::newRow("308, sign-in body") << 308 << true;
    }
    void redirectsAreAnswersNotDetours() {
        QFETCH(int, status);
        QFETCH(bool, signIn);
        // The other back end has good answers for both paths, so a followed redirect would come
        // back as a success and could not be mistaken for a busy response.
        FakeBackend elsewhere;
        elsewhere.answer("GET", kFlagPath, 200, okEnvelope(true));
        elsewhere.answer("POST", "/api/login/mgr", 200, okEnvelope(true));
        fixture.signIn(QStringLiteral("tok-stays-home"));
        const QString path = signIn ? QStringLiteral("/api/login/mgr") : kFlagPath;
        Answer redirect{status, QByteArray(), "text/plain", {}};
        redirect.headers.insert("Location", elsewhere.url(path).toEncoded());
        fixture.backend().answer(signIn ? "POST" : "GET", path, redirect);

        // Both branches give the same pending type, so the checks below serve the token rows and
        // the sign-in rows alike.
        const auto pending = signIn ? NoAuthedHttpClient().login("alice", "pw-stays-home", "key")
                                    : AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().success, false);
        QCOMPARE(pending.value().message, QStringLiteral("系统繁忙"));
        // The decisive check: the target got no request, so neither the token nor the password can
        // have reached it. The count of 1 below rules out a retry at home.
        QCOMPARE(elsewhere.requestCount(), 0);
        QCOMPARE(fixture.backend().requestCount(), 1);
        // Drops cached connections before the local back end goes out of scope, in the order the
        // fixture also uses when it shuts down.
        HttpTransport::clearConnections();
    }

    // An answer one byte over the limit is refused, without the console
    // holding it whole.
    // The fake back end's HTTP library compresses JSON answers for a client
    // that accepts gzip, as the console's does; Qt then stops inflating one
    // that grows too fast. An answer it cannot compress reaches the
    // console's own limit.
    void oversizedAnswersAreRefused_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("JSON, compressed on the way") << QByteArray("application/json");
        QTest::newRow("not compressed") << QByteArray("application/octet-stream");
    }
    void oversizedAnswersAreRefused() {
        QFETCH(QByteArray, contentType);
        fixture.signIn();
        // The body is made when the request arrives and not stored as a scripted answer. The
        // content type is captured by value, so the function does not depend on this scope's
        // variable.
        fixture.backend().answerWith("GET", kFlagPath, [contentType](const RecordedRequest&) {
            Answer answer;
            answer.contentType = contentType;
            const QByteArray envelopeHead =
                okEnvelope("x").chopped(2);  // its text result left open
            answer.body = envelopeHead;
            // The sizes add up to one byte over the limit: a head of h bytes, then limit + 1 - h -
            // 2 filler bytes, then the 2 closing bytes. The closing quote and brace keep the JSON
            // valid, so the size is the reason for the refusal and not the syntax.
            answer.body += QByteArray(kLargestAnswer + 1 - envelopeHead.size() - 2, 'x') + "\"}";
            return answer;
        });
        const auto pending = AuthedHttpClient().supportAgentRemote();
        // Allows 30 seconds instead of the usual 10, since a body of this size has to be built,
        // sent and perhaps compressed.
        QVERIFY(settles(pending, 30000));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().code, 500);
        QCOMPARE(pending.value().message, QStringLiteral("系统繁忙"));
        // The transfer may have been cut off midway, so the next test starts on a connection of
        // its own.
        HttpTransport::clearConnections();
    }

    // The activation id is a capability: the log of addresses masks it.
    void theLogHidesSecretPathParts() {
        // Must exist before the request starts, because the address could be logged as soon as the
        // call is made.
        LogCapture log;
        fixture.backend().answer("POST", "/api/admin/activate/ray-secret-77", 200, okEnvelope());
        const auto pending = NoAuthedHttpClient().activateAccount("ray-secret-77", "a", "b", "k");
        QVERIFY(settles(pending));
        // Looks for the masked form as well as the absence of the id, so the test cannot pass
        // simply because no address was logged.
        QVERIFY(log.contains(QStringLiteral("/api/admin/activate/***")));
        QVERIFY(!log.contains(QStringLiteral("ray-secret-77")));
    }

    void authorizationHeader() {
        // The token mixes cases, digits, a dot and a dash, to show that it reaches the header
        // unchanged after the scheme word.
        fixture.signIn(QStringLiteral("a1B2.c3-d4"));
        fixture.backend().answer("GET", kFlagPath, 200, okEnvelope(true));
        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(settles(pending));
        const QList<RecordedRequest> requests = fixture.backend().requestsTo(kFlagPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].header("Authorization"), QStringLiteral("MgrAgent a1B2.c3-d4"));
        // This header is sent with the request, so the back end sees it among the request's
        // headers.
        QCOMPARE(requests[0].header("Access-Control-Allow-Origin"), QStringLiteral("*"));
    }

    void emptyTokenSignsOutAndStillSends() {
        Navigator navigator(nullptr);
        // A shared key without a token leaves something to clear, so the check below shows that
        // signing out happened and not that the store was empty from the start.
        RouteConfig::storeShareKey(NetworkFixture::newKey());
        fixture.backend().answer("GET", kFlagPath, 200, okEnvelope(true));

        const auto pending = AuthedHttpClient().supportAgentRemote();
        QVERIFY(fixture.sessionCleared());  // at once, before anything is sent
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        const QList<RecordedRequest> requests = fixture.backend().requestsTo(kFlagPath);
        QCOMPARE(requests.size(), 1);
        // Recorded header names are in lower case. The header must be absent altogether, not
        // present with a scheme and no token.
        QVERIFY(!requests[0].headers.contains("authorization"));
        QCOMPARE(navigator.routeNames(), QStringList{QStringLiteral("/login")});
    }

    // The two clients differ in their base path, /api/ and /manager/, and a trailing slash in the
    // relative path is kept.
    void clientsAddressTheirApis() {
        QCOMPARE(NoAuthedHttpClient().urlOf("login"), fixture.backend().url("/api/login"));
        QCOMPARE(AuthedHttpClient().urlOf("hospital/"),
                 fixture.backend().url("/manager/hospital/"));
    }

    void joinsPaths_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        // The base ends in a slash and carries a port, so the rows also show that host and port
        // come through unchanged.
        const QString manager = QStringLiteral("https://h.example:8443/manager/");
        QTest::newRow("plain") << manager << "hospital/"
                               << "https://h.example:8443/manager/hospital/";
        QTest::newRow("up to the public API") << manager << "../api/upload"
                                              << "https://h.example:8443/api/upload";
        // Standard URL resolution would send a leading slash to the root and give /logout. Here
        // the path stays beneath the base.
        QTest::newRow("leading slash") << manager << "/logout"
                                       << "https://h.example:8443/manager/logout";
        // Traced: "./" drops out, "a/" stays, "b/" is taken back by "../", which leaves a/c.
        QTest::newRow("dot segments") << manager << "./a/./b/../c"
                                      << "https://h.example:8443/manager/a/c";
        // One "../" uses up manager, and the two left over have nothing to remove, so they are
        // dropped.
        QTest::newRow("never above the root") << manager << "../../../x"
                                              << "https://h.example:8443/x";
        // Dot segments are resolved in the path alone. The "../x" after the question mark is data
        // and must arrive as written.
        QTest::newRow("query kept") << manager << "goods?page=1&dir=../x"
                                    << "https://h.example:8443/manager/goods?page=1&dir=../x";
    }

    void joinsPaths() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(joinUrl(QUrl(base), path).toString(), expected);
    }

    // Fixes the debug text to the character. It is not JSON: quotes inside the message are not
    // escaped, a space stands before the comma after the result, and four spaces follow the last
    // line break.
    void respTextForm() {
        Resp resp;
        resp.code = 200;
        resp.success = true;
        resp.message = QStringLiteral("成功 \"x\"");
        resp.result = Json::array({1, 2});
        resp.timestamp = 1700000000000;
        QCOMPARE(resp.debugText(), QStringLiteral("{\n"
                                                  "  \"code\": 200,\n"
                                                  "  \"success\": true,\n"
                                                  "  \"message\": \"成功 \"x\"\",\n"
                                                  "  \"result\": [1,2] ,\n"
                                                  "  \"timestamp\": 1700000000000\n"
                                                  "}\n"
                                                  "    "));
        // The busy response reads the clock itself, so the test brackets its timestamp between two
        // readings and does not expect an exact value.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const Resp busy = Resp::busy();
        QCOMPARE(busy.code, 500);
        QCOMPARE(busy.success, false);
        QCOMPARE(busy.message, QStringLiteral("系统繁忙"));
        QVERIFY(!busy.result);
        QVERIFY(busy.timestamp >= before && busy.timestamp <= QDateTime::currentMSecsSinceEpoch());
        // An absent result prints as null, with the same space before the comma as a present one.
        QVERIFY(busy.debugText().contains("  \"result\": null ,\n"));
    }

    // The request deadline: seconds in the settings file, the environment
    // over it, the default for anything that is no positive number.
    void requestTimeoutSetting_data() {
        // An empty column means the source is not set at all: no file is written, or no variable
        // is defined.
        QTest::addColumn<QByteArray>("inFile");
        QTest::addColumn<QByteArray>("inEnvironment");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("default") << QByteArray() << QByteArray() << 30000;
        QTest::newRow("from the file") << QByteArray("5") << QByteArray() << 5000;
        // The value may be a fraction: 1.5 seconds become 1500 ms, and the 5 from the file is not
        // used.
        QTest::newRow("the environment wins") << QByteArray("5") << QByteArray("1.5") << 1500;
        QTest::newRow("zero") << QByteArray() << QByteArray("0") << 30000;
        QTest::newRow("negative") << QByteArray() << QByteArray("-3") << 30000;
        QTest::newRow("not a number") << QByteArray("soon") << QByteArray() << 30000;
    }
    void requestTimeoutSetting() {
        QFETCH(QByteArray, inFile);
        QFETCH(QByteArray, inEnvironment);
        QFETCH(int, expectedMs);
        const QString path = GlobalConfig::settingsFilePath();
        // A failing check leaves the function early, so the cleanup sits in a guard. It removes
        // both sources before reloading, otherwise later tests would run with this row's timeout.
        const auto restore = qScopeGuard([&path] {
            QFile::remove(path);
            qunsetenv("AGENT_CONSOLE_REQUEST_TIMEOUT");
            GlobalConfig::reload();
        });
        if (!inFile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            // The file lives in this block, so it is closed and its text written out before the
            // settings are reloaded below.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nrequestTimeout=" + inFile + "\n");
        }
        if (!inEnvironment.isEmpty()) qputenv("AGENT_CONSOLE_REQUEST_TIMEOUT", inEnvironment);
        // Settings are held after they are read, so a changed file or variable has no effect until
        // this call.
        GlobalConfig::reload();
        QCOMPARE(GlobalConfig::requestTimeoutMs(), expectedMs);
    }

  private:
    // One fixture for the whole class, whose contents are reset between tests.
    NetworkFixture fixture;
};

// The moc output is included at the end because the Q_OBJECT class is declared in this source file
// and not in a header.
AGENT_TEST_MAIN(HttpClientTest, Core)
#include "http_client_test.moc"
