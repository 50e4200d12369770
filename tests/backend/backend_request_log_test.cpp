// The request log's writer, in process: entries are committed in groups off
// the request's path, yet a reader and a clean stop see every entry appended
// before them.
#include <QtTest>

#include <thread>
#include <vector>

#include "database.h"
#include "request_log.h"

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

QTEST_GUILESS_MAIN(BackendRequestLogTest)
#include "backend_request_log_test.moc"
