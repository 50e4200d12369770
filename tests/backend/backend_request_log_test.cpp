// The request log's writer, in process: entries are committed in groups off
// the request's path, yet a reader and a clean stop see every entry appended
// before them.
#include <QtTest>

#include <thread>
#include <vector>

#include <httplib.h>

#include "database.h"
#include "request_log.h"
#include "test_main.h"

namespace {

agent_backend::RequestLogEntry entryAt(std::int64_t timeMs, int index) {
    agent_backend::RequestLogEntry entry;
    entry.status = 200;
    entry.requestUrl = "/manager/hospital/" + std::to_string(index);
    entry.requestMethod = "GET";
    entry.requestTimeMs = timeMs;
    entry.respondTimeMs = timeMs + 1;
    return entry;
}

constexpr std::int64_t kToday = 1'765'000'000'000;
constexpr auto kRetention = std::chrono::hours(24 * 365 * 100);

}  // namespace

class BackendRequestLogTest : public QObject {
    Q_OBJECT

  private slots:
    void readerSeesEveryEntryAppendedBefore();
    void cleanStopWritesWhatIsQueued();
    void exchangesAreRedactedByTheWriter();
    void writerCommitsEachGroupWithoutAFlush();
};

void BackendRequestLogTest::readerSeesEveryEntryAppendedBefore() {
    QTemporaryDir folder;
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);

    // Several request threads at once, as the server's workers append.
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kEach; ++i) log.append(entryAt(kToday + t * kEach + i, t * kEach + i));
        });
    }
    for (auto& thread : threads) thread.join();

    const auto entries = log.between(kToday, kToday + kThreads * kEach);
    QCOMPARE(entries.size(), std::size_t{kThreads * kEach});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].requestTimeMs, kToday + static_cast<std::int64_t>(i));
    }
    // Nothing appended since: a second read does not wait and finds the same.
    QCOMPARE(log.between(kToday, kToday + kThreads * kEach).size(), entries.size());
}

void BackendRequestLogTest::cleanStopWritesWhatIsQueued() {
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("log.db")).toStdString();
    {
        agent_backend::Database db(file);
        agent_backend::RequestLog log(db, kRetention);
        for (int i = 0; i < 100; ++i) log.append(entryAt(kToday + i, i));
    }
    agent_backend::Database db(file);
    auto lock = db.lock();
    auto count = db.prepare("SELECT COUNT(*) FROM request_log");
    QVERIFY(count.step());
    QCOMPARE(count.integer(0), std::int64_t{100});
}

void BackendRequestLogTest::exchangesAreRedactedByTheWriter() {
    httplib::Request request;
    request.method = "POST";
    request.path = "/manager/login";
    request.body = R"({"userName":"demo","password":"secret-pw"})";
    request.set_header("Content-Type", "application/json");
    request.set_header("Authorization", "Bearer token-123");
    httplib::Response response;
    response.status = 200;
    // Beyond the size the log parses: summarised when taken, never copied.
    response.set_content(std::string(400 * 1024, ' ') + "{}", "application/json");
    const auto exchange = agent_backend::captureExchange(request, response, kToday, kToday + 2, "u1");
    QVERIFY(exchange.responseBody.stored);
    QVERIFY(exchange.responseBody.text.size() < 100);

    QTemporaryDir folder;
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);
    log.append(exchange);
    const auto entries = log.between(kToday, kToday);
    QCOMPARE(entries.size(), std::size_t{1});
    const auto& entry = entries.front();
    QVERIFY(entry.requestContent.find("secret-pw") == std::string::npos);
    QVERIFY(entry.requestContent.find("demo") != std::string::npos);
    QVERIFY(entry.requestHeaders.find("token-123") == std::string::npos);
    QVERIFY(entry.requestToken.rfind("sha256:", 0) == 0);
    QCOMPARE(entry.respondContent, exchange.responseBody.text);
    QCOMPARE(entry.userId, std::string("u1"));
}

void BackendRequestLogTest::writerCommitsEachGroupWithoutAFlush() {
    QTemporaryDir folder;
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);
    const auto committed = [&db] {
        auto lock = db.lock();
        auto count = db.prepare("SELECT COUNT(*) FROM request_log");
        return count.step() ? count.integer(0) : -1;
    };
    // Only the first entry of a group wakes the writer: a group appended
    // while it sleeps, and one appended after it wrote the last, are both
    // written without anyone asking.
    for (int group = 1; group <= 3; ++group) {
        for (int i = 0; i < 50; ++i) log.append(entryAt(kToday + group * 100 + i, i));
        QTRY_COMPARE(committed(), std::int64_t{group * 50});
    }
}

AGENT_TEST_MAIN(BackendRequestLogTest, Core)
#include "backend_request_log_test.moc"
