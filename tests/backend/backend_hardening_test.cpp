// The back end under hostile input and load, against a real agent-backend on
// loopback: bodies that nest deeply or inflate hugely, clients that trickle
// bytes, floods of failed sign-ins, and the limits that keep its data from
// growing without end. Whatever happens, the health check answers within a
// second.
#include <sqlite3.h>
#include <zlib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "backend_client.h"
#include "backend_process.h"
#include "crypto_core.h"
#include "hostile_peers.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;

const std::string kWrongCredentials = "用户名或密码错误";
const std::string kTooManyAttempts = "登录失败次数过多，请稍后再试";

// `inflated` zero bytes, compressed: gzip (windowBits 31) or zlib (15).
std::string compressedZeros(std::size_t inflated, int windowBits) {
    // The zeroed structure matters: zlib reads its allocator fields during set-up, and null there
    // selects the default functions.
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> buffer(1 << 16);
    std::string out;
    std::size_t fed = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // New input is handed over only once the last block is used up; replacing it earlier would
        // lose bytes and make the inflated size wrong.
        if (stream.avail_in == 0 && fed < inflated) {
            const std::size_t n = std::min(zeros.size(), inflated - fed);
            // next_in may be declared non-const, but deflate does not write to its input.
            stream.next_in = const_cast<unsigned char*>(zeros.data());
            stream.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        // Z_FINISH is passed from the moment the last block is handed over, and repeated until
        // zlib reports the end. Without it the stream would have no proper ending and the loop
        // would not stop.
        result = deflate(&stream, fed == inflated ? Z_FINISH : Z_NO_FLUSH);
        // Takes just the part of the buffer that was filled: its size less the room zlib left
        // over.
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

// A fresh public key in base64, or an empty string if none could be made. With a real key in the
// request, a refused sign-in is about the account and password.
std::string validAccessKey() {
    const auto keys = agent_crypto::generateX25519();
    return keys ? agent_crypto::publicKeyBase64(*keys) : std::string();
}

// Reads one HTTP answer with a Content-Length body; empty on time-out.
QByteArray readAnswer(QSslSocket& socket, QByteArray& buffer) {
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray head = buffer.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0
                       : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (buffer.size() >= end + 4 + length) {
                QByteArray answer = buffer.left(end + 4 + length);
                buffer.remove(0, end + 4 + length);
                return answer;
            }
        }
        if (socket.state() != QAbstractSocket::ConnectedState) break;
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        buffer += socket.readAll();
    }
    return {};
}

// Starts a request and then sends one header byte per `interval`, never
// finishing it: a client on a very slow line, or one holding a connection.
class SlowClient {
  public:
    SlowClient(const BackendProcess& backend, int intervalMs) : socket_(openTls(backend)) {
        // Connected in time although the socket is already connecting, since the handshake cannot
        // go on before the event loop runs. The head ends inside a header value, so the server
        // never sees its end.
        QObject::connect(socket_.get(), &QSslSocket::encrypted, [this] {
            socket_->write("POST /api/login/mgr HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        });
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The timer runs from the start, so ticks before the handshake is done must not write
            // into the request.
            if (socket_->isEncrypted()) socket_->write("a");
        });
        timer_.start();
    }
    bool encrypted() const { return socket_->isEncrypted(); }
    bool connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

  private:
    std::unique_ptr<QSslSocket> socket_;
    QTimer timer_;
};

// Failed sign-ins with random account names from a few threads, until
// stopped or `maxAttempts` each.
class SignInFlood {
  public:
    SignInFlood(const BackendProcess& backend, int threads, int maxAttempts) {
        const std::string accessKey = validAccessKey();
        for (int t = 0; t < threads; ++t) {
            threads_.emplace_back([this, &backend, accessKey, t, maxAttempts] {
                auto client = backend.client();
                // Seeded by thread number: the names repeat from run to run but differ between the
                // threads.
                std::mt19937 random(static_cast<unsigned>(t + 1));
                for (int i = 0; i < maxAttempts && !stop_; ++i) {
                    const Json body = {{"account", "flood-" + std::to_string(random())},
                                       {"password", "guess"},
                                       {"accessKey", accessKey}};
                    const ApiAnswer answer = postJson(*client, "/api/login/mgr", body);
                    // Locked after the answer has arrived, so that counting does not hold up the
                    // other threads' requests.
                    std::scoped_lock lock(mutex_);
                    ++statuses_[answer.status];
                }
            });
        }
    }
    // A failed QVERIFY returns from the test at once. Joining here matters then, because
    // destroying a thread that is still joinable ends the process.
    ~SignInFlood() { stop(); }
    // Waits for the request each thread is in the middle of. It may be called again, as the
    // destructor does after an explicit stop: joined threads are skipped.
    void stop() {
        stop_ = true;
        for (auto& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }
    std::map<int, int> statuses() {
        std::scoped_lock lock(mutex_);
        return statuses_;
    }

  private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<int, int> statuses_;
    std::vector<std::thread> threads_;
};

// Changes the stored data of a stopped back end.
bool runSql(const QString& dataDir, const char* sql) {
    sqlite3* db = nullptr;
    // Opened without the create flag: a wrong folder gives an error instead of a new, empty
    // database.
    const QByteArray file = (dataDir + QStringLiteral("/backend.db")).toUtf8();
    bool ok = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_changes(db) > 0;
    // Also needed after a failed open, which can still leave a handle to free; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return ok;
}

}  // namespace

class BackendHardeningTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void deeplyNestedBodies_data();
    void deeplyNestedBodies();
    void compressedBodiesAreRefusedUnread_data();
    void compressedBodiesAreRefusedUnread();
    void chunkedBodiesAreRefusedUnread();
    void slowClientIsCutOff();
    void healthStaysFastUnderSlowClientsAndSignInFlood();
    void failedSignInsAreThrottledPerAddress();
    void passwordHashingIsCappedWithQuickRefusal();
    void connectionCarriesManyRequests();
    void stopDoesNotWaitForIdleConnections();
    void requestLogIsPrunedAfterRetention();
    void uploadQuotas_data();
    void uploadQuotas();

  private:
    BackendProcess backend_;
};

void BackendHardeningTest::initTestCase() {
    // A client still sending a body the server refused gets EPIPE, as any
    // network client expects, instead of being killed.
    std::signal(SIGPIPE, SIG_IGN);
    QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
}

void BackendHardeningTest::deeplyNestedBodies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // About 110 KB, well-formed: a parser accepts it, so only a depth limit
    // keeps recursive walks (redaction, printing) off the stack.
    constexpr int kDepth = 55 * 1024;
    // 56,320 levels, 112,640 bytes in all.
    const QByteArray arrays = QByteArray(kDepth, '[') + QByteArray(kDepth, ']');
    // Each level costs five bytes to open and one to close, so a fifth of kDepth gives 11,264
    // levels in 67,585 bytes.
    const QByteArray objects =
        QByteArray("{\"a\":").repeated(kDepth / 5) + "1" + QByteArray(kDepth / 5, '}');
    QTest::newRow("arrays to sign-in") << "/api/login/mgr" << arrays << 400;
    // The path decides here: 404, and 401 for the manager route below, are the answers expected
    // without a session whatever the body. The deep body must not turn them into a crash.
    QTest::newRow("arrays to an unknown path") << "/nowhere" << arrays << 404;
    QTest::newRow("objects to a manager route") << "/manager/pair" << objects << 401;
    QTest::newRow("arrays inside a sign-in object")
        << "/api/login/mgr" << QByteArray("{\"account\":" + arrays + ",\"password\":\"p\"}") << 400;
    // As long as the arrays above but never closed, so this one is also malformed.
    QTest::newRow("unclosed arrays") << "/api/login/mgr" << QByteArray(2 * kDepth, '[') << 400;
}

void BackendHardeningTest::deeplyNestedBodies() {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    auto client = backend_.client();
    const ApiAnswer answer =
        send(*client, "POST", path.toStdString(), body.toStdString(), "application/json");
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.body["success"], false);
    // Asked over a new connection, because a stack overflow would bring down the process and not
    // just the request.
    const qint64 healthMs = healthCheckMs(backend_);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
}

void BackendHardeningTest::compressedBodiesAreRefusedUnread_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("windowBits");
    // 31 is 15 plus 16: zlib's largest window, with 16 added to ask for a gzip wrapper. The plain
    // 15 gives the zlib format, which HTTP calls deflate.
    QTest::newRow("gzip") << "gzip" << 31;
    QTest::newRow("deflate") << "deflate" << 15;
}

void BackendHardeningTest::compressedBodiesAreRefusedUnread() {
    QFETCH(QString, encoding);
    QFETCH(int, windowBits);
    // 256 MB of zeros in about 256 KB: well under the body limit, which
    // counts the bytes on the wire.
    constexpr std::size_t kInflated = 256u << 20;
    const std::string bomb = compressedZeros(kInflated, windowBits);
    // Guards the test itself: an empty result means that compressing failed, and a body of 1 MB or
    // more might be refused for its size instead of its encoding.
    QVERIFY(!bomb.empty() && bomb.size() < (1u << 20));

    const qint64 peakBefore = peakResidentKb(backend_.processId());
    QVERIFY(peakBefore > 0);
    auto client = backend_.client();
    // The body is already compressed; the header just declares it, so the server gets these exact
    // bytes.
    const httplib::Headers headers = {{"Content-Encoding", encoding.toStdString()}};
    const auto result = client->Post("/api/login/mgr", headers, bomb, "application/json");
    QVERIFY(result);
    const qint64 growthKb = peakResidentKb(backend_.processId()) - peakBefore;
    qInfo("peak memory grew by %lld kB for a %zu-byte %s body inflating to %zu MB", growthKb,
          bomb.size(), qPrintable(encoding), kInflated >> 20);
    // Inflating the body whole would take 256 MB. The 8 MB allowed leave room for receiving the
    // compressed bytes and for ordinary work.
    QVERIFY2(growthKb < 8 * 1024, qPrintable(QString::number(growthKb)));
    QCOMPARE(result->status, 415);
    const Json body = Json::parse(result->body, nullptr, false);
    QCOMPARE(body["success"], false);
    QVERIFY(!body["message"].get<std::string>().empty());
    const qint64 healthMs = healthCheckMs(backend_);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
}

void BackendHardeningTest::chunkedBodiesAreRefusedUnread() {
    // A chunked body announces no length to check against the limit. The
    // answer comes from the head alone: the body is never sent, so a client
    // that would still be writing it cannot race the refusal.
    auto socket = openTls(backend_);
    QVERIFY(socket->waitForEncrypted(5000));
    socket->write(
        "POST /api/login/mgr HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    QByteArray buffer;
    const QByteArray answer = readAnswer(*socket, buffer);
    QVERIFY2(answer.startsWith("HTTP/1.1 411"), answer.constData());
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    QCOMPARE(Json::parse(body.toStdString(), nullptr, false)["success"], false);
    const qint64 healthMs = healthCheckMs(backend_);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
}

void BackendHardeningTest::slowClientIsCutOff() {
    BackendProcess backend;
    // Two seconds for the whole request, so that the test does not have to sit through the usual
    // limit.
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_REQUEST_TIMEOUT_SECONDS", "2"}}));
    SlowClient slow(backend, 200);
    // This also runs the event loop, without which the handshake would not finish.
    QTRY_VERIFY(slow.encrypted());
    QElapsedTimer timer;
    timer.start();
    // Each byte comes well within any per-read time-out; only a bound on the
    // whole request ends the connection.
    QTRY_VERIFY_WITH_TIMEOUT(!slow.connected(), 8000);
    qInfo("a client sending a byte every 200 ms was cut off after %lld ms", timer.elapsed());
    // Guards against a cut that comes too early, for another reason. The bound is under 2000 ms
    // because the timer starts after the handshake, when part of the server's time may have
    // passed.
    QVERIFY(timer.elapsed() >= 1500);
}

void BackendHardeningTest::healthStaysFastUnderSlowClientsAndSignInFlood() {
    BackendProcess backend;
    // A sign-in costs a real scrypt here (32 MB, tens of milliseconds).
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_SCRYPT_LOG2_N", "15"}}));
    std::vector<std::unique_ptr<SlowClient>> slowClients;
    slowClients.reserve(8);
    for (int i = 0; i < 8; ++i) slowClients.push_back(std::make_unique<SlowClient>(backend, 1000));
    QTRY_VERIFY(std::all_of(slowClients.begin(), slowClients.end(),
                            [](const auto& client) { return client->encrypted(); }));

    SignInFlood flood(backend, 3, 300);
    qint64 slowest = 0;
    QElapsedTimer timer;
    timer.start();
    int checks = 0;
    while (timer.elapsed() < 3000) {
        const qint64 healthMs = healthCheckMs(backend);
        QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs,
                 qPrintable(QString::number(healthMs)));
        slowest = std::max(slowest, healthMs);
        ++checks;
        QTest::qWait(100);  // lets the slow clients send their bytes
    }
    flood.stop();
    const auto statuses = flood.statuses();
    qInfo("%d health checks, slowest %lld ms; sign-in flood answers: 400 x%d, 429 x%d", checks,
          slowest, statuses.count(400) ? statuses.at(400) : 0,
          statuses.count(429) ? statuses.at(429) : 0);
    // The slow clients were still holding their connections all along.
    QVERIFY(std::all_of(slowClients.begin(), slowClients.end(),
                        [](const auto& client) { return client->connected(); }));
    QVERIFY(statuses.count(429));
}

void BackendHardeningTest::failedSignInsAreThrottledPerAddress() {
    // A fresh server, so that the count for this address starts at zero and later tests are not
    // blocked by the failures made here.
    BackendProcess backend;
    QVERIFY(backend.start());
    auto client = backend.client();
    const std::string accessKey = validAccessKey();
    const auto attempt = [&](int n) {
        return postJson(*client, "/api/login/mgr",
                        {{"account", "guess-" + std::to_string(n)},
                         {"password", "guess"},
                         {"accessKey", accessKey}});
    };
    // Every name is new, so only the count per client address can slow this.
    int n = 0;
    // Attempts 0 to 19 are answered normally, with no waiting time announced.
    for (; n < 20; ++n) {
        const ApiAnswer failed = attempt(n);
        QCOMPARE(failed.status, 400);
        QCOMPARE(failed.message(), kWrongCredentials);
        QCOMPARE(failed.header("Retry-After"), std::string());
    }
    // Attempt 20 is still judged on its password, hence 400, but asks the client to wait one
    // second.
    const ApiAnswer slowed = attempt(n++);
    QCOMPARE(slowed.status, 400);
    QCOMPARE(slowed.header("Retry-After"), std::string("1"));
    // Sent at once, inside that second, so it is refused with 429. Waiting first would change the
    // result.
    const ApiAnswer blocked = attempt(n++);
    QCOMPARE(blocked.status, 429);
    QCOMPARE(blocked.message(), kTooManyAttempts);
    QVERIFY(!blocked.header("Retry-After").empty());
}

void BackendHardeningTest::passwordHashingIsCappedWithQuickRefusal() {
    BackendProcess backend;
    // The real cost: 128 MB and a few hundred milliseconds per hash.
    const Environment realCost = {{"AGENT_BACKEND_SCRYPT_LOG2_N", "17"}};
    QVERIFY(startWith(backend, realCost));
    // A hash is checked at the cost it was made with.
    const CommandResult added =
        BackendProcess::run({"account", "add", "--data", backend.dataDir(), "busy", "--activated"},
                            "right-pw\n", {"AGENT_BACKEND_SCRYPT_LOG2_N=17"});
    QCOMPARE(added.exitCode, 0);

    constexpr int kClients = 8;
    struct Outcome {
        int status = 0;
        std::string retryAfter;
        std::string message;
        qint64 ms = 0;
    };
    std::vector<Outcome> outcomes(kClients);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    threads.reserve(kClients);
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            auto client = backend.client();
            (void)get(*client, "/healthz");  // the TLS handshake before the race
            ++ready;
            while (ready < kClients) std::this_thread::yield();
            QElapsedTimer timer;
            timer.start();
            const ApiAnswer answer = login(*client, "busy", "right-pw").answer;
            outcomes[i] = {answer.status, answer.header("Retry-After"), answer.message(),
                           timer.elapsed()};
        });
    }
    for (auto& thread : threads) thread.join();

    int refused = 0;
    for (const Outcome& outcome : outcomes) {
        qInfo("sign-in answered %d in %lld ms", outcome.status, outcome.ms);
        if (outcome.status == 429) {
            ++refused;
            QVERIFY(!outcome.retryAfter.empty());
            QVERIFY(!outcome.message.empty());
            QVERIFY2(outcome.ms < kHealthBudgetMs, qPrintable(QString::number(outcome.ms)));
        } else {
            QCOMPARE(outcome.status, 200);
        }
    }
    QVERIFY(refused > 0);
    QVERIFY(refused < kClients);
}

void BackendHardeningTest::connectionCarriesManyRequests() {
    auto socket = openTls(backend_);
    QVERIFY(socket->waitForEncrypted(5000));
    // Kept across the loop, as readAnswer leaves bytes of a following answer in it.
    QByteArray buffer;
    for (int i = 0; i < 20; ++i) {
        socket->write("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const QByteArray answer = readAnswer(*socket, buffer);
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), qPrintable(QString::number(i)));
        // The server must not announce a close either, even if it were to answer the next request.
        QVERIFY2(!answer.toLower().contains("connection: close"), qPrintable(QString::number(i)));
    }
    QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
}

void BackendHardeningTest::stopDoesNotWaitForIdleConnections() {
    BackendProcess backend;
    QVERIFY(backend.start());
    auto socket = openTls(backend);
    QVERIFY(socket->waitForEncrypted(5000));
    QByteArray buffer;
    socket->write("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The answer is read to its end, so the connection is idle and not in the middle of a request
    // when the server is told to stop.
    QVERIFY(readAnswer(*socket, buffer).startsWith("HTTP/1.1 200"));
    // The connection stays open, waiting for a next request that never comes.
    QElapsedTimer timer;
    timer.start();
    // Timed as a whole: a server that waited for this client to speak or hang up would run past
    // the bound below.
    QCOMPARE(backend.stop(), 0);
    qInfo("stopped in %lld ms with an idle connection open", timer.elapsed());
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
}

void BackendHardeningTest::requestLogIsPrunedAfterRetention() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The data folder is the test's own, so it outlives the first server and can be handed to the
    // second.
    const QString dataDir = folder.path() + QStringLiteral("/data");
    const Environment oneDay = {{"AGENT_BACKEND_REQUEST_LOG_RETENTION_DAYS", "1"}};
    {
        BackendProcess first(dataDir);
        QVERIFY(startWith(first, oneDay));
        QVERIFY(first.addAccount("reader", "pw", true));
        auto client = first.client();
        for (int i = 0; i < 3; ++i) QCOMPARE(get(*client, "/healthz").status, 200);
        // The server must be stopped before runSql changes its database file.
        QCOMPARE(first.stop(), 0);
    }
    // Those requests become two days old.
    QVERIFY(
        runSql(dataDir, "UPDATE request_log SET request_time_ms = request_time_ms - 172800000"));
    // 172,800,000 ms are two days, twice the retention, so the old rows have to be gone by the
    // time the log is read.
    BackendProcess second(dataDir);
    QVERIFY(startWith(second, oneDay));
    auto client = second.client();
    const auto session = signIn(*client, "reader", "pw");
    QVERIFY(session);
    // Reads the log for a range of days counted from now. The answer is sealed for the session; if
    // it cannot be opened, the result is a null Json.
    const auto logBetween = [&](int fromDays, int toDays) {
        const auto day = [](int offset) {
            return QDateTime::currentDateTime().addDays(offset).toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        const ApiAnswer answer =
            postJson(*client, "/manager/logcat",
                     {{"start", day(fromDays).toStdString()}, {"end", day(toDays).toStdString()}},
                     session->token);
        const auto plain = openSecuredResult(answer.body["result"], session->sharedKey);
        return plain ? Json::parse(*plain, nullptr, false) : Json();
    };
    // Covers the two-day-old rows with a day to spare on either side.
    const Json old = logBetween(-3, -1);
    // Tells an empty log from an answer that could not be opened, since a null Json has size 0 as
    // well.
    QVERIFY(old.is_array());
    QCOMPARE(old.size(), std::size_t{0});
    QVERIFY(!logBetween(-1, 1).empty());  // today's requests stay
}

void BackendHardeningTest::uploadQuotas_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QList<int>>("filesPerRequest");
    QTest::addColumn<int>("pictureBytes");
    QTest::addColumn<int>("refusedStatus");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("files per request")
        << QByteArray("AGENT_BACKEND_UPLOAD_MAX_FILES_PER_REQUEST") << QByteArray("2")
        << QList<int>{2, 3} << 1000 << 400 << QStringLiteral("单次最多上传 2 张图片");
    QTest::newRow("files per address and hour")
        << QByteArray("AGENT_BACKEND_UPLOAD_MAX_FILES_PER_HOUR") << QByteArray("3")
        << QList<int>{2, 1, 1} << 1000 << 429 << QStringLiteral("上传过于频繁，请稍后再试");
    QTest::newRow("total storage")
        << QByteArray("AGENT_BACKEND_UPLOAD_MAX_STORAGE_MB") << QByteArray("1") << QList<int>{1, 1}
        << 600 * 1024 << 507 << QStringLiteral("图片存储空间已满，请联系管理员");
    QTest::newRow("one picture's size")
        << QByteArray("AGENT_BACKEND_UPLOAD_MAX_IMAGE_MB") << QByteArray("1") << QList<int>{1}
        << 1536 * 1024 << 413 << QStringLiteral("单张图片不能超过 1 MB");
    QTest::newRow("one request's size")
        << QByteArray("AGENT_BACKEND_UPLOAD_MAX_REQUEST_MB") << QByteArray("1") << QList<int>{2}
        << 600 * 1024 << 413 << QStringLiteral("请求内容过大");
}

void BackendHardeningTest::uploadQuotas() {
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, value);
    QFETCH(QList<int>, filesPerRequest);
    QFETCH(int, pictureBytes);
    QFETCH(int, refusedStatus);
    QFETCH(QString, refusal);
    BackendProcess backend;
    QVERIFY(startWith(backend, {{setting, value}}));
    auto client = backend.client();
    // Makes each picture different and, by the end, equals the number of pictures sent.
    int seed = 0;
    // Every request but the last fits the quota; the last goes over it.
    for (qsizetype i = 0; i < filesPerRequest.size(); ++i) {
        httplib::MultipartFormDataItems parts;
        for (int f = 0; f < filesPerRequest[i]; ++f) {
            parts.push_back(picture(static_cast<std::size_t>(pictureBytes), seed++));
        }
        const ApiAnswer answer = upload(*client, parts);
        if (i + 1 < filesPerRequest.size()) {
            QCOMPARE(answer.status, 200);
            continue;
        }
        QCOMPARE(answer.status, refusedStatus);
        QCOMPARE(QString::fromStdString(answer.message()), refusal);
        // Only the hourly limit passes with time, so only its refusal has to say when to try
        // again.
        if (refusedStatus == 429) QVERIFY(!answer.header("Retry-After").empty());
        // A refused upload stores nothing.
        const auto stored =
            QDir(backend.dataDir() + QStringLiteral("/images")).entryList(QDir::Files);
        // The pictures sent less those of the refused request: 5 - 3 = 2, 4 - 1 = 3 and 2 - 1 = 1
        // for the three rows. In the first row this also shows that a request over the limit is
        // not stored in part.
        QCOMPARE(stored.size(), seed - filesPerRequest[i]);
    }
}

AGENT_TEST_MAIN(BackendHardeningTest, Core)
#include "backend_hardening_test.moc"
