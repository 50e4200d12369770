// What the router does for a route before its handler runs: the session must
// be alive (used within its idle time) and, for a secured route, paired; a
// sealed request must be fresh, authentic and new. The router runs in process
// over verified TLS with the real services, so that a handler can count how
// often it ran, and so that a test can move the back end's clock on instead
// of waiting.
#include <httplib.h>

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "backend_client.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"
#include "manual_clock.h"
#include "security/certificates.h"
#include "support/clock.h"
#include "support/settings.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;
namespace backend = agent_backend;

// A back end of the auth routes and the routes a test adds, serving on a
// loopback port until destroyed.
class InProcessBackend {
  public:
    // `dataDir`: a folder that outlives the back end (restarts); by default
    // one of its own.
    explicit InProcessBackend(const std::function<void(backend::Router&)>& addRoutes,
                              backend::Settings settings = {}, const QString& dataFolder = {}) {
        // With its own folder the data goes away with the back end; a test that restarts it must
        // pass a folder it owns.
        const std::filesystem::path dataDir =
            (dataFolder.isEmpty() ? dir_.path() : dataFolder).toStdString();
        // Set after the caller's settings and so in force for each test: N is 2^10 = 1024, which
        // keeps the password hashing at each sign-in short.
        settings.scryptLog2N = 10;
        const backend::TlsFiles tls = backend::ensureCertificates(dataDir);
        // Clients trust this CA only, so they connect over verified TLS without the system's
        // certificates.
        caFile_ = tls.caCertificate.string();
        services_ = std::make_unique<backend::BackendServices>(dataDir, settings);
        server_ = std::make_unique<httplib::SSLServer>(tls.serverCertificate.c_str(),
                                                       tls.serverKey.c_str());
        // The router is a local object and gone when the constructor returns. The routes it
        // registered stay in server_, and the services they were given are kept alive by
        // services_.
        backend::Router router(*server_, *services_);
        backend::addAuthRoutes(router, *services_);
        addRoutes(router);
        // Binding happens on this thread, so port_ is set before the constructor returns and
        // client() can be called straight away.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on, so clients may connect at once.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }

    // The server is stopped before the join, which would otherwise wait for ever. Destroying a
    // thread that is still joinable would end the process.
    ~InProcessBackend() {
        server_->stop();
        thread_.join();
    }

    std::unique_ptr<httplib::SSLClient> client() const {
        return verifiedClient("127.0.0.1", port_, caFile_);
    }

    // Creates the account as well, so each call on one back end needs an account name not used
    // before.
    std::unique_ptr<SignedInClient> signedIn(const std::string& account) {
        services_->accounts.add(account, "pw", true);
        return std::make_unique<SignedInClient>(client(), account, "pw");
    }

    // The token of a session that signed in but never paired.
    std::string unpairedToken(const std::string& account) {
        // Stops after the login, where signedIn() goes on to agree on a shared key. If the answer
        // holds no token the result is empty, which the caller has to check.
        services_->accounts.add(account, "pw", true);
        const auto connection = client();
        const LoginAttempt attempt = login(*connection, account, "pw");
        return attempt.answer.body["result"].value("token", "");
    }

  private:
    // Declared first and so removed last, after the server and the services that use files in it
    // are gone.
    QTemporaryDir dir_;
    std::string caFile_;
    std::unique_ptr<backend::BackendServices> services_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

// Most tests share one back end and sign in under account names of their own; those that need
// other settings, a moved clock or a restart build another. All of them register the same routes,
// whose handlers count into handled_.
class BackendSecuredRouteTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void unpairedSessionNeverReachesTheHandler_data();
    void unpairedSessionNeverReachesTheHandler();
    void sealedRequestIsOpenedForTheHandler();
    void repeatedSealedRequestIsRefused();
    void resealedAroundTheSameCiphertextIsRefused();
    void staleBodyRefreshedIsRefused();
    void idleSessionEnds();
    void repeatAfterRestartIsRefused();
    void sessionThatUsedUpItsSealedRequestsEndsAlone();
    void bodiesMustBeOneJsonValue_data();
    void bodiesMustBeOneJsonValue();

  private:
    void addTestRoutes(backend::Router& router);

    // Counted by handlers on server threads and not reset between tests, so a test compares with
    // the value it read before.
    std::atomic<int> handled_{0};
    std::mutex bodyMutex_;  // the handler runs on a server thread
    Json lastBody_;
    // Declared last and so destroyed first: its server thread is joined while the counter, the
    // mutex and the body the handlers use still exist.
    std::unique_ptr<InProcessBackend> backend_;
};

void BackendSecuredRouteTest::initTestCase() {
    backend_ = std::make_unique<InProcessBackend>(
        [this](backend::Router& router) { addTestRoutes(router); });
}

void BackendSecuredRouteTest::addTestRoutes(backend::Router& router) {
    using Method = backend::Router::Method;
    using Sealed = backend::Router::Sealed;
    // Only the answer is sealed here. The handler does not read the body, so the route can be
    // called without one.
    router.securedRoute(Method::Put, "answer-sealed/", Sealed::Answer,
                        [this](const backend::ManagerRequest&) {
                            ++handled_;
                            return backend::Reply::ok(true);
                        });
    router.managerRoute(Method::Post, "plain", [this](const backend::ManagerRequest& request) {
        // The body is read before the count goes up, so a body refused here leaves handled_
        // unchanged. The tests take that as proof that the handler did not get through.
        Json body = request.jsonBody();
        ++handled_;
        return backend::Reply::ok(std::move(body));
    });
    router.securedRoute(Method::Post, "request-sealed", Sealed::RequestAndAnswer,
                        [this](const backend::ManagerRequest& request) {
                            // Held until the reply has been built from lastBody_, so the test
                            // thread cannot read the body half written.
                            const std::lock_guard lock(bodyMutex_);
                            lastBody_ = request.jsonBody();
                            ++handled_;
                            return backend::Reply::ok(lastBody_);
                        });
}

void BackendSecuredRouteTest::unpairedSessionNeverReachesTheHandler_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("sealed answer") << "PUT"
                                   << "answer-sealed/";
    QTest::newRow("sealed request and answer") << "POST"
                                               << "request-sealed";
}

void BackendSecuredRouteTest::unpairedSessionNeverReachesTheHandler() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    // The path is part of the account name, which gives each row an account of its own on the
    // shared back end.
    const std::string token = backend_->unpairedToken("unpaired-" + path.toStdString());
    QVERIFY(!token.empty());
    const auto client = backend_->client();
    const int before = handled_;
    // The token is valid, so the missing pairing is what remains to refuse. The body is no
    // envelope either: 403 instead of 400 on the route with sealed requests shows that pairing is
    // checked before the body is opened.
    const ApiAnswer answer = send(*client, method.toStdString(), "/manager/" + path.toStdString(),
                                  R"({"name":"x"})", "application/json", token);
    QCOMPARE(answer.status, 403);
    QCOMPARE(answer.message(), "加密通信未建立，请重新登录"s);
    QCOMPARE(handled_.load(), before);
}

void BackendSecuredRouteTest::sealedRequestIsOpenedForTheHandler() {
    const auto console = backend_->signedIn("opener");
    QVERIFY(console->ok());
    const Json payload{{"title", "通知"}, {"enable", true}};
    const ApiAnswer answer = console->callSealed("POST", "request-sealed", payload);
    QCOMPARE(answer.status, 200);
    {
        // The handler wrote the body on a server thread. The lock ends with the block, before the
        // answer is opened.
        const std::lock_guard lock(bodyMutex_);
        QCOMPARE(lastBody_, payload);
    }
    // The handler returns what it was given, so opening the answer checks the sealing in the other
    // direction too.
    QCOMPARE(console->opened(answer), payload);
}

void BackendSecuredRouteTest::repeatedSealedRequestIsRefused() {
    const auto console = backend_->signedIn("replayer");
    QVERIFY(console->ok());
    // Sealed once and sent twice through call(), which sends the envelope as it is; callSealed()
    // would make a new one each time.
    const Json sealed =
        sealRequest(Json{{"id", "1"}}, console->session().sharedKey, currentTimeMs());
    const int before = handled_;
    QCOMPARE(console->call("POST", "request-sealed", sealed).status, 200);
    const ApiAnswer repeated = console->call("POST", "request-sealed", sealed);
    QCOMPARE(repeated.status, 400);
    QCOMPARE(repeated.message(), "请求已处理，请勿重复提交"s);
    QCOMPARE(handled_.load(), before + 1);
    // The same content sealed again (a new envelope) is a new request.
    QCOMPARE(console->callSealed("POST", "request-sealed", Json{{"id", "1"}}).status, 200);
}

// What someone who captured an accepted envelope and knows its plaintext
// could make of it without the key: the same ciphertext with a new timestamp
// and both hashes worked out again.
Json resealedAround(const Json& accepted, const Json& plaintext, std::int64_t timestamp) {
    // The hash covers the text, a hyphen, the timestamp and "AgS": the text {} with timestamp 5 is
    // hashed as {}-5AgS. A new timestamp therefore changes both hashes.
    const auto hash = [&](const std::string& text) {
        return agent_crypto::sha256Hex(text + "-" + std::to_string(timestamp) + "AgS");
    };
    const std::string data = accepted.at("data");
    // One hash covers the plaintext and the other the ciphertext, while data is taken over
    // unchanged.
    return Json{{"timestamp", timestamp},
                {"signature", hash(plaintext.dump())},
                {"data", data},
                {"signWrap", hash(data)}};
}

void BackendSecuredRouteTest::resealedAroundTheSameCiphertextIsRefused() {
    const auto console = backend_->signedIn("resealer");
    QVERIFY(console->ok());
    const Json payload{{"id", "goods-1"}, {"state", true}};
    const Json sealed = sealRequest(payload, console->session().sharedKey, currentTimeMs());
    QCOMPARE(console->call("POST", "request-sealed", sealed).status, 200);
    const int before = handled_;
    // One millisecond is added so that the timestamp differs from the first even if no time has
    // passed. With new hashes as well, the ciphertext is the only thing left by which the repeat
    // can be recognised.
    const ApiAnswer replayed = console->call("POST", "request-sealed",
                                             resealedAround(sealed, payload, currentTimeMs() + 1));
    QCOMPARE(replayed.status, 400);
    QCOMPARE(replayed.message(), "请求已处理，请勿重复提交"s);
    QCOMPARE(handled_.load(), before);
}

void BackendSecuredRouteTest::staleBodyRefreshedIsRefused() {
    // The clock and its override are declared before the back end, so they outlive its server
    // thread. Time for the back end then moves only when the test advances it.
    ManualClock clock(currentTimeMs());
    const backend::ProcessClockOverride useClock(clock);
    backend::Settings settings;
    settings.secureMaxSkewSeconds = 1;
    InProcessBackend shortSkew([this](backend::Router& router) { addTestRoutes(router); },
                               settings);
    const auto console = shortSkew.signedIn("refresher");
    QVERIFY(console->ok());
    const Json payload{{"id", "notice-1"}, {"state", true}};
    // The timestamp comes from the manual clock, since that is the one the back end compares it
    // with.
    const Json sealed = sealRequest(payload, console->session().sharedKey, clock.nowMs());
    QCOMPARE(console->call("POST", "request-sealed", sealed).status, 200);
    // Sent again: repeated while its timestamp is within the skew, stale the
    // moment it has left it.
    clock.advance(std::chrono::seconds(1));
    // The envelope is now exactly 1000 ms old, which still counts as fresh, so it is refused as a
    // repeat. At 1001 ms the refusal is for its age.
    QCOMPARE(console->call("POST", "request-sealed", sealed).message(),
             "请求已处理，请勿重复提交"s);
    clock.advance(std::chrono::milliseconds(1));
    QCOMPARE(console->call("POST", "request-sealed", sealed).message(),
             "请求已过期，请检查系统时间"s);
    const int before = handled_;
    // The new timestamp passes the check for age, and the request is still known as a repeat. The
    // ciphertext has to be remembered for longer than the skew of one second.
    const ApiAnswer refreshed =
        console->call("POST", "request-sealed", resealedAround(sealed, payload, clock.nowMs()));
    QCOMPARE(refreshed.status, 400);
    QCOMPARE(refreshed.message(), "请求已处理，请勿重复提交"s);
    QCOMPARE(handled_.load(), before);
}

// A session used more often than its idle time outlives it; one left alone
// for longer than that ends, and its token is refused from then on.
void BackendSecuredRouteTest::idleSessionEnds() {
    using std::chrono::milliseconds;
    ManualClock clock(currentTimeMs());
    // In force until the end of the test; the back end below is destroyed before it.
    const backend::ProcessClockOverride useClock(clock);
    backend::Settings settings;
    settings.sessionIdleSeconds = 1;
    InProcessBackend shortIdle([this](backend::Router& router) { addTestRoutes(router); },
                               settings);
    const auto console = shortIdle.signedIn("idler");
    QVERIFY(console->ok());
    const auto use = [&] { return console->call("POST", "plain", Json{{"n", 1}}); };
    // Uses at 0, 400, 800 and 1200 ms. The last is already more than the idle time after the
    // sign-in, so it succeeds only if each use starts the time again.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(use().status, 200);
        clock.advance(milliseconds(400));
    }
    QCOMPARE(use().status, 200);  // 1.6 s after sign-in, 400 ms after its last use
    clock.advance(milliseconds(1000));
    QCOMPARE(use().status, 200);  // exactly the idle time
    // Counted from the use just above, which was itself accepted and so renewed the session. One
    // millisecond more than the idle time ends it.
    clock.advance(milliseconds(1001));
    const int before = handled_;
    const ApiAnswer expired = use();
    QCOMPARE(expired.status, 401);
    QCOMPARE(expired.message(), "登录已失效，请重新登录"s);
    // A second try gets the same refusal: the first one did not bring the session back to life.
    QCOMPARE(use().status, 401);
    QCOMPARE(handled_.load(), before);
}

void BackendSecuredRouteTest::repeatAfterRestartIsRefused() {
    // Owned by the test, because the first back end would take its own folder with it and the
    // second would find nothing.
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    const auto routes = [this](backend::Router& router) { addTestRoutes(router); };
    Json sealed;
    std::string token;
    {
        // The block ends the first back end completely before the second opens the same folder.
        InProcessBackend first(routes, {}, dataDir.path());
        const auto console = first.signedIn("restarter");
        QVERIFY(console->ok());
        // Token and envelope are copied out of the block, since the console is gone after it.
        token = console->token();
        sealed =
            sealRequest(Json{{"deleteId", "n-1"}}, console->session().sharedKey, currentTimeMs());
        QCOMPARE(console->call("POST", "request-sealed", sealed).status, 200);
    }
    InProcessBackend second(routes, {}, dataDir.path());
    const int before = handled_;
    // Sent with the old token and without signing in again. A refusal as a repeat, and not with
    // 401, shows that the session and the record of its sealed requests both survived the restart.
    const ApiAnswer repeated = send(*second.client(), "POST", "/manager/request-sealed",
                                    sealed.dump(), "application/json", token);
    QCOMPARE(repeated.status, 400);
    QCOMPARE(repeated.message(), "请求已处理，请勿重复提交"s);
    QCOMPARE(handled_.load(), before);
}

void BackendSecuredRouteTest::sessionThatUsedUpItsSealedRequestsEndsAlone() {
    backend::Settings settings;
    // Three sealed requests per session: n = 0, 1 and 2 are accepted, and the fourth, with n = 3,
    // is refused although it is new and correctly sealed.
    settings.sealedRequestsPerSession = 3;
    InProcessBackend limited([this](backend::Router& router) { addTestRoutes(router); }, settings);
    const auto busy = limited.signedIn("busy");
    const auto other = limited.signedIn("other");
    QVERIFY(busy->ok() && other->ok());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(busy->callSealed("POST", "request-sealed", Json{{"n", i}}).status, 200);
    }
    const ApiAnswer usedUp = busy->callSealed("POST", "request-sealed", Json{{"n", 3}});
    QCOMPARE(usedUp.status, 401);
    QCOMPARE(usedUp.message(), "本次登录的加密请求已达上限，请重新登录"s);
    // The session has ended; the other one goes on.
    QCOMPARE(busy->call("PUT", "answer-sealed/").status, 401);
    // The same kind of request passes for the other session, so the limit is counted per session
    // and not for the whole back end.
    QCOMPARE(other->callSealed("POST", "request-sealed", Json{{"n", 0}}).status, 200);
}

void BackendSecuredRouteTest::bodiesMustBeOneJsonValue_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sealedBody");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("accepted");
    // A parser that stops at a NUL would take the value before it and drop
    // the rest unseen.
    const QByteArray hiddenValue("\0{\"name\":\"other\"}", 17);
    // hiddenValue is 17 bytes long: the NUL and the 16 characters of the object. The length is
    // given because QByteArray would otherwise end the text at the NUL and be empty.
    QTest::newRow("plain, NUL and a value") << "plain" << false << hiddenValue << false;
    QTest::newRow("plain, a second value") << "plain" << false << QByteArray(" {}") << false;
    // JSON allows whitespace after a value, so this tail has to be accepted; a check that refuses
    // whatever follows the value would be too strict.
    QTest::newRow("plain, whitespace") << "plain" << false << QByteArray(" \r\n\t") << true;
    // Here the tail follows the envelope in the clear; in the rows with sealedBody set it is
    // inside the encrypted text.
    QTest::newRow("envelope, NUL and a value") << "request-sealed" << false << hiddenValue << false;
    QTest::newRow("sealed plaintext, NUL and a value")
        << "request-sealed" << true << hiddenValue << false;
    // The constructor with a count makes an array of one NUL byte. Even without a value behind it
    // the NUL is refused, as it is not JSON whitespace.
    QTest::newRow("sealed plaintext, NUL")
        << "request-sealed" << true << QByteArray(1, '\0') << false;
    QTest::newRow("sealed plaintext, whitespace")
        << "request-sealed" << true << QByteArray("\n") << true;
}

void BackendSecuredRouteTest::bodiesMustBeOneJsonValue() {
    QFETCH(QString, path);
    QFETCH(bool, sealedBody);
    QFETCH(QByteArray, tail);
    QFETCH(bool, accepted);
    // The row's name makes the account name unique, so that each row can sign in on the shared
    // back end.
    const auto console = backend_->signedIn("strict-" + std::string(QTest::currentDataTag()));
    QVERIFY(console->ok());
    const std::string value = R"({"name":"mine"})";
    // The conversion goes by length, so a NUL in the tail is kept.
    const std::string tailText = tail.toStdString();
    std::string body;
    if (sealedBody) {
        // The text with its tail is sealed as a whole, so the envelope is valid and a refusal can
        // come only from parsing the opened plaintext.
        body =
            sealPlaintext(value + tailText, console->session().sharedKey, currentTimeMs()).dump();
    } else if (path == "plain") {
        body = value + tailText;
    } else {
        // The envelope itself is complete and new; the tail is added only after it has been turned
        // into text.
        body =
            sealRequest(Json::parse(value), console->session().sharedKey, currentTimeMs()).dump() +
            tailText;
    }
    const int before = handled_;
    // The raw send() is used because the body may not be valid JSON and must arrive byte for byte.
    const ApiAnswer answer = send(console->client(), "POST", "/manager/" + path.toStdString(), body,
                                  "application/json", console->token());
    if (accepted) {
        QCOMPARE(answer.status, 200);
        QCOMPARE(handled_.load(), before + 1);
    } else {
        // The message is the same for a plain body, an envelope and an opened plaintext, and the
        // handler's count stays as it was.
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.message(), "请求格式错误"s);
        QCOMPARE(handled_.load(), before);
    }
}

AGENT_TEST_MAIN(BackendSecuredRouteTest, Core)
#include "backend_secured_route_test.moc"
