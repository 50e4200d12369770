// What the router does for a secured route before its handler runs: the
// session must be paired, and a sealed request must be fresh, authentic and
// new. The router runs in process over verified TLS with the real services, so
// that a handler can count how often it ran.
#include <httplib.h>

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "backend_client.h"
#include "backend_services.h"
#include "certificates.h"
#include "replay_cache.h"
#include "router.h"
#include "routes.h"
#include "settings.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;
namespace backend = agent_backend;

// A back end of the auth routes and the routes a test adds, serving on a
// loopback port until destroyed.
class InProcessBackend {
  public:
    // Order matters here: the certificates must exist before the TLS server is built from their
    // paths, and the routes are added before the port is bound. The Router is a local and ends
    // with the constructor, while the server it registered on goes on serving.
    explicit InProcessBackend(const std::function<void(backend::Router&)>& addRoutes) {
        const std::filesystem::path dataDir = dir_.path().toStdString();
        backend::Settings settings;
        // scrypt takes its cost as a power of two, so 10 means N = 1024, which keeps the password
        // hash behind each account and sign-in cheap.
        settings.scryptLog2N = 10;
        const backend::TlsFiles tls = backend::ensureCertificates(dataDir);
        caFile_ = tls.caCertificate.string();
        services_ = std::make_unique<backend::BackendServices>(dataDir, settings);
        server_ = std::make_unique<httplib::SSLServer>(tls.serverCertificate.c_str(),
                                                       tls.serverKey.c_str());
        backend::Router router(*server_, *services_);
        backend::addAuthRoutes(router, *services_);
        addRoutes(router);
        // The system picks a free port, so parallel runs do not collide. port_ is set before the
        // thread starts and does not change afterwards, so client() can read it without a lock.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on, so clients may connect at once.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }

    // stop() makes listen_after_bind() return. Without it join() would wait forever, and a
    // std::thread destroyed while still joinable ends the program.
    ~InProcessBackend() {
        server_->stop();
        thread_.join();
    }

    std::unique_ptr<httplib::SSLClient> client() const {
        return verifiedClient("127.0.0.1", port_, caFile_);
    }

    // The back end lives for the whole test class and its accounts stay, so each caller passes a
    // name that no other test uses.
    std::unique_ptr<SignedInClient> signedIn(const std::string& account) {
        services_->accounts.add(account, "pw", true);
        return std::make_unique<SignedInClient>(client(), account, "pw");
    }

    // The token of a session that signed in but never paired.
    std::string unpairedToken(const std::string& account) {
        services_->accounts.add(account, "pw", true);
        const auto connection = client();
        const LoginAttempt attempt = login(*connection, account, "pw");
        // Falls back to an empty string when the answer carries no token, which the calling test
        // checks before it goes on.
        return attempt.answer.body["result"].value("token", "");
    }

  private:
    // Declared first and so destroyed last: the services and the server are gone before the folder
    // with their data and certificates is removed.
    QTemporaryDir dir_;
    std::string caFile_;
    std::unique_ptr<backend::BackendServices> services_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

// One back end serves every test here, so handled_ keeps counting across tests. They compare it
// with a value taken beforehand, not with zero.
class BackendSecuredRouteTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void unpairedSessionNeverReachesTheHandler_data();
    void unpairedSessionNeverReachesTheHandler();
    void sealedRequestIsOpenedForTheHandler();
    void repeatedSealedRequestIsRefused();
    void replayCacheForgetsWhatTurnedStale();
    void fullReplayCacheRefusesInsteadOfForgetting();

  private:
    // Raised on a server thread and read on the test thread, hence atomic.
    std::atomic<int> handled_{0};
    std::mutex bodyMutex_;  // the handler runs on a server thread
    // Guarded by bodyMutex_ for both reading and writing.
    Json lastBody_;
    // Declared last so that it is destroyed first: its destructor joins the server thread before
    // the counter, mutex and body that the handlers reach through this go away.
    std::unique_ptr<InProcessBackend> backend_;
};

void BackendSecuredRouteTest::initTestCase() {
    using Method = backend::Router::Method;
    backend_ = std::make_unique<InProcessBackend>([this](backend::Router& router) {
        using Sealed = backend::Router::Sealed;
        // Paths are registered without the "/manager/" prefix that the plain send() below has to
        // add.
        router.securedRoute(Method::Put, "answer-sealed/", Sealed::Answer,
                            [this](const backend::ManagerRequest&) {
                                ++handled_;
                                return backend::Reply::ok(true);
                            });
        router.securedRoute(Method::Post, "request-sealed", Sealed::RequestAndAnswer,
                            [this](const backend::ManagerRequest& request) {
                                // Held until the reply is built, because the reply reads lastBody_
                                // again after the assignment.
                                const std::lock_guard lock(bodyMutex_);
                                lastBody_ = request.jsonBody();
                                ++handled_;
                                return backend::Reply::ok(lastBody_);
                            });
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
    // The path is part of the account name, so the two rows sign in as different accounts on the
    // shared back end.
    const std::string token = backend_->unpairedToken("unpaired-" + path.toStdString());
    QVERIFY(!token.empty());
    const auto client = backend_->client();
    const int before = handled_;
    // The body is plain JSON on both routes. The route that expects a sealed request must still
    // answer 403 for the missing pairing, not complain about the envelope.
    const ApiAnswer answer =
        send(*client, method.toStdString(), "/manager/" + path.toStdString(), R"({"name":"x"})",
             "application/json", token);
    QCOMPARE(answer.status, 403);
    QCOMPARE(answer.message(), "加密通信未建立，请重新登录"s);
    QCOMPARE(handled_.load(), before);
}

void BackendSecuredRouteTest::sealedRequestIsOpenedForTheHandler() {
    const auto console = backend_->signedIn("opener");
    QVERIFY(console->ok());
    const Json payload{{"title", "通知"}, {"enable", true}};
    // The payload mixes non-ASCII text with a boolean, so the comparisons below cover both the
    // encoding and the JSON types.
    const ApiAnswer answer = console->callSealed("POST", "request-sealed", payload);
    QCOMPARE(answer.status, 200);
    {
        const std::lock_guard lock(bodyMutex_);
        QCOMPARE(lastBody_, payload);
    }
    // The handler echoes the body it was given, so this proves the way back too: the answer was
    // sealed with the session's key and opens to the same JSON.
    QCOMPARE(console->opened(answer), payload);
}

void BackendSecuredRouteTest::repeatedSealedRequestIsRefused() {
    const auto console = backend_->signedIn("replayer");
    QVERIFY(console->ok());
    // Sealed once and sent twice through call(), so both requests carry the identical envelope.
    // callSealed() would make a new one each time.
    const Json sealed = sealRequest(Json{{"id", "1"}}, console->session().sharedKey,
                                    currentTimeMs());
    const int before = handled_;
    QCOMPARE(console->call("POST", "request-sealed", sealed).status, 200);
    const ApiAnswer repeated = console->call("POST", "request-sealed", sealed);
    QCOMPARE(repeated.status, 400);
    QCOMPARE(repeated.message(), "请求已处理，请勿重复提交"s);
    // Only the first of the two ran the handler; the refusal came before it.
    QCOMPARE(handled_.load(), before + 1);
    // The same content sealed again (a new envelope) is a new request.
    QCOMPARE(console->callSealed("POST", "request-sealed", Json{{"id", "1"}}).status, 200);
}

void BackendSecuredRouteTest::replayCacheForgetsWhatTurnedStale() {
    using Admission = backend::ReplayCache::Admission;
    backend::ReplayCache cache;
    // The arguments are the entry's name, the time up to which it is remembered and the current
    // time, so the test needs no real clock.
    QCOMPARE(cache.admit("a", 1'000, 0), Admission::Accepted);
    QCOMPARE(cache.admit("b", 2'000, 0), Admission::Accepted);
    // The limit is inclusive: at 1000 an entry valid until 1000 still counts as known.
    QCOMPARE(cache.admit("a", 1'000, 1'000), Admission::Repeated);
    // Past its time "a" would be refused as stale anyway: it is forgotten.
    QCOMPARE(cache.admit("c", 3'000, 1'001), Admission::Accepted);
    // "a" went at 1001, which leaves "b" and "c".
    QCOMPARE(cache.size(), std::size_t{2});
    QCOMPARE(cache.admit("b", 2'000, 1'500), Admission::Repeated);
    QCOMPARE(cache.admit("d", 4'000, 3'001), Admission::Accepted);
    // At 3001 both "b" (2000) and "c" (3000) have run out, so "d" is alone.
    QCOMPARE(cache.size(), std::size_t{1});
}

void BackendSecuredRouteTest::fullReplayCacheRefusesInsteadOfForgetting() {
    using Admission = backend::ReplayCache::Admission;
    backend::ReplayCache cache(2);
    QCOMPARE(cache.admit("a", 1'000, 0), Admission::Accepted);
    QCOMPARE(cache.admit("b", 1'000, 0), Admission::Accepted);
    // Both places hold entries that are still valid. Dropping "a" to make room would let a repeat
    // of "a" pass as new.
    QCOMPARE(cache.admit("c", 1'000, 0), Admission::Full);
    // A known entry is reported as repeated even when the cache is full, so the lookup comes
    // before the capacity check.
    QCOMPARE(cache.admit("a", 1'000, 0), Admission::Repeated);
    // One tick past 1000 both old entries expire, and the entry refused before now finds room.
    QCOMPARE(cache.admit("c", 2'000, 1'001), Admission::Accepted);
}

AGENT_TEST_MAIN(BackendSecuredRouteTest, Core)
#include "backend_secured_route_test.moc"
