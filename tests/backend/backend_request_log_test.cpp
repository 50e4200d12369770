// The request log's writer, in process: entries are committed in groups off
// the request's path, yet a reader and a clean stop see every entry appended
// before them.
#include <httplib.h>

#include <QFileInfo>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "features/logcat/request_log.h"
#include "storage/database.h"
#include "test_main.h"

namespace {

// The index goes into the URL and the time is chosen by the caller, so a test can tell its entries
// apart and knows the order to expect.
agent_backend::RequestLogEntry entryAt(std::int64_t timeMs, int index) {
    agent_backend::RequestLogEntry entry;
    entry.status = 200;
    entry.requestUrl = "/manager/hospital/" + std::to_string(index);
    entry.requestMethod = "GET";
    entry.requestTimeMs = timeMs;
    entry.respondTimeMs = timeMs + 1;
    return entry;
}

// A fixed time, so that the ranges the tests ask for do not depend on when they run.
constexpr std::int64_t kToday = 1'765'000'000'000;

// An anonymous exchange as a flood makes them: a health check from `address`.
agent_backend::ExchangeRecord healthCheckFrom(const std::string& address, std::int64_t timeMs) {
    agent_backend::ExchangeRecord exchange;
    exchange.status = 200;
    exchange.method = "GET";
    exchange.path = "/healthz";
    exchange.remoteAddr = address;
    exchange.arrivalMs = timeMs;
    exchange.respondMs = timeMs;
    return exchange;
}

// Every stored entry, after the log that wrote them has stopped.
std::vector<agent_backend::RequestLogEntry> storedIn(const std::string& file) {
    // Opens the file anew and reads the widest range of times from 0 up. The log that wrote the
    // file must be gone by then, or entries still queued would be missing from the result.
    agent_backend::Database db(file);
    agent_backend::RequestLog log(db, std::chrono::hours(24 * 365 * 100));
    return log.between(0, std::numeric_limits<std::int64_t>::max());
}

// count_if returns a signed number; the cast gives both sides of the callers' QCOMPARE the same
// type, which the macro requires.
std::size_t countWhere(const std::vector<agent_backend::RequestLogEntry>& entries,
                       const std::function<bool(const agent_backend::RequestLogEntry&)>& test) {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), test));
}
// A hundred years, so that entries at the fixed time above are not too old to keep when the tests
// run later.
constexpr auto kRetention = std::chrono::hours(24 * 365 * 100);

}  // namespace

// Each test works on a database file in its own temporary folder, so the tests share no state and
// can run alone or in any order.
class BackendRequestLogTest : public QObject {
    Q_OBJECT

  private slots:
    void readerSeesEveryEntryAppendedBefore();
    void cleanStopWritesWhatIsQueued();
    void exchangesAreRedactedByTheWriter();
    void writerCommitsEachGroupWithoutAFlush();
    void logStaysWithinItsSize();
    void anonymousFloodIsCountedBeyondTheRate();
    void fullQueueCountsInsteadOfHolding();
};

void BackendRequestLogTest::readerSeesEveryEntryAppendedBefore() {
    QTemporaryDir folder;
    // The order of declaration matters: the log is destroyed before the database it writes to, and
    // the folder is removed last.
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);

    // Several request threads at once, as the server's workers append.
    constexpr int kThreads = 4;
    // Thread t writes the numbers from t * 250 on, so t = 2 and i = 10 give 510. Together the four
    // threads cover 0 to 999 without a gap or a duplicate.
    constexpr int kEach = 250;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kEach; ++i)
                log.append(entryAt(kToday + t * kEach + i, t * kEach + i));
        });
    }
    // Once all threads are joined each append has returned, so the read below must find all 1000
    // entries, written or still queued.
    for (auto& thread : threads) thread.join();

    const auto entries = log.between(kToday, kToday + kThreads * kEach);
    QCOMPARE(entries.size(), std::size_t{kThreads * kEach});
    // The threads interleave, yet entry i must carry time kToday + i: the log returns entries by
    // request time, not in the order they were appended. A lost or doubled entry would shift those
    // after it.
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
        // Leaving the block destroys the log first and then the database, so what is still queued
        // has to be written in the log's destructor.
        agent_backend::Database db(file);
        agent_backend::RequestLog log(db, kRetention);
        for (int i = 0; i < 100; ++i) log.append(entryAt(kToday + i, i));
    }
    agent_backend::Database db(file);
    // Counted with plain SQL and not through a new RequestLog, so the number is what the file
    // itself holds. The lock is declared before the statement and so is released after it.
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
    const auto exchange =
        agent_backend::captureExchange(request, response, kToday, kToday + 2, "u1");
    // Already at capture the body of 400 KB is replaced by a text under 100 bytes. The writer then
    // stores that text unchanged, as the comparison with respondContent below confirms.
    QVERIFY(exchange.responseBody.stored);
    QVERIFY(exchange.responseBody.text.size() < 100);

    QTemporaryDir folder;
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);
    log.append(exchange);
    const auto entries = log.between(kToday, kToday);
    QCOMPARE(entries.size(), std::size_t{1});
    const auto& entry = entries.front();
    // The password is gone but the user name is still there, so single fields are removed and not
    // the whole body.
    QVERIFY(entry.requestContent.find("secret-pw") == std::string::npos);
    QVERIFY(entry.requestContent.find("demo") != std::string::npos);
    QVERIFY(entry.requestHeaders.find("token-123") == std::string::npos);
    // The token is kept only as a hash; rfind with position 0 tests whether the text starts with
    // the prefix.
    QVERIFY(entry.requestToken.rfind("sha256:", 0) == 0);
    QCOMPARE(entry.respondContent, exchange.responseBody.text);
    QCOMPARE(entry.userId, std::string("u1"));
}

void BackendRequestLogTest::writerCommitsEachGroupWithoutAFlush() {
    QTemporaryDir folder;
    agent_backend::Database db(folder.filePath(QStringLiteral("log.db")).toStdString());
    agent_backend::RequestLog log(db, kRetention);
    // Looks at the table directly, because log.between() would itself make the writer catch up and
    // hide a writer that did not wake. A failed step gives -1, which matches no expected count.
    const auto committed = [&db] {
        auto lock = db.lock();
        auto count = db.prepare("SELECT COUNT(*) FROM request_log");
        return count.step() ? count.integer(0) : -1;
    };
    // Only the first entry of a group wakes the writer: a group appended
    // while it sleeps, and one appended after it wrote the last, are both
    // written without anyone asking.
    for (int group = 1; group <= 3; ++group) {
        // Each group has its own range of times: 100 to 149, then 200 to 249, then 300 to 349
        // after kToday.
        for (int i = 0; i < 50; ++i) log.append(entryAt(kToday + group * 100 + i, i));
        // Polls until the total is 50, 100 and then 150, or fails at the macro's timeout. Waiting
        // here means the next group starts only after the last one is committed.
        QTRY_COMPARE(committed(), std::int64_t{group * 50});
    }
}

void BackendRequestLogTest::logStaysWithinItsSize() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("log.db"));
    constexpr std::uint64_t kCap = 512 * 1024;
    constexpr int kEntries = 3000;  // about 6 MB
    {
        agent_backend::Database db(file.toStdString());
        // The limits are the size of the log in bytes, the bytes that may wait in the queue, and
        // the rows per address for anonymous requests. A queue of 32 MiB holds all 6 MB of this
        // test, so entries can go only because of the size cap.
        agent_backend::RequestLog log(db, kRetention, {kCap, 32u << 20, 60});
        for (int i = 0; i < kEntries; ++i) {
            auto entry = entryAt(kToday + i, i);
            entry.requestContent = std::string(2000, 'x');
            log.append(std::move(entry));
        }
        const auto kept = log.between(kToday, kToday + kEntries);
        QVERIFY(!kept.empty());
        // 524288 / 2000 is 262, so fewer than 262 of the 3000 entries may remain.
        QVERIFY2(kept.size() < kCap / 2000, qPrintable(QString::number(kept.size())));
        // The newest stay, the oldest went.
        QCOMPARE(kept.back().requestTimeMs, kToday + kEntries - 1);
    }
    // Its space is used again: the file (written back, WAL closed) stays near the cap.
    const qint64 size = QFileInfo(file).size();
    qInfo("%d entries of 2 KB in a log of %d KB: file of %lld KB", kEntries, int(kCap / 1024),
          size / 1024);
    // The limit is 1 MiB, while about 6 MB went through the log. A file that only grew, without
    // using freed space again, would exceed it.
    QVERIFY2(size < static_cast<qint64>(kCap * 2), qPrintable(QString::number(size)));
}

void BackendRequestLogTest::anonymousFloodIsCountedBeyondTheRate() {
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("log.db")).toStdString();
    {
        agent_backend::Database db(file);
        // Five rows per address before further anonymous requests are only counted.
        agent_backend::RequestLog log(db, kRetention, {256u << 20, 32u << 20, 5});
        // The first address gets 5 rows and 95 counted requests. The second stays below the limit
        // with 3, which shows that addresses are counted separately.
        for (int i = 0; i < 100; ++i) log.append(healthCheckFrom("10.0.0.1", kToday + i));
        for (int i = 0; i < 3; ++i) log.append(healthCheckFrom("10.0.0.2", kToday + i));
        // Signed in, and answered: always a row of its own.
        auto staff = healthCheckFrom("10.0.0.1", kToday + 200);
        staff.path = "/manager/hospital/";
        staff.userId = "7";
        log.append(staff);
        // Refused with 401 and without a user, so it counts as anonymous like the health checks.
        // The address has used up its rows, and the count rises from 95 to 96.
        auto refused = healthCheckFrom("10.0.0.1", kToday + 300);
        refused.path = "/manager/hospital/";
        refused.status = 401;
        log.append(refused);
    }
    const auto entries = storedIn(file);
    // The inner lambda copies the two pointers, since the parameters of the outer one are gone
    // when it is called. They point to string literals, which last.
    const auto from = [](const char* address, const char* path) {
        return [=](const agent_backend::RequestLogEntry& e) {
            return e.requestIp == address && e.requestUrl == path;
        };
    };
    QCOMPARE(countWhere(entries, from("10.0.0.1", "/healthz")), std::size_t{5});
    QCOMPARE(countWhere(entries, from("10.0.0.2", "/healthz")), std::size_t{3});
    // The one row is the signed-in request; the refused one to the same path is part of the
    // summary.
    QCOMPARE(countWhere(entries, from("10.0.0.1", "/manager/hospital/")), std::size_t{1});
    const auto summaries = countWhere(entries, [](const agent_backend::RequestLogEntry& e) {
        return e.requestIp == "10.0.0.1" &&
               e.requestContent == "另有 96 个健康检查或未登录即被拒绝的请求只计数，未逐条记录";
    });
    QCOMPARE(summaries, std::size_t{1});
    // The exact total rules out further rows, such as a summary for the second address, which had
    // nothing to sum up.
    QCOMPARE(entries.size(), std::size_t{5 + 3 + 1 + 1});
}

void BackendRequestLogTest::fullQueueCountsInsteadOfHolding() {
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("log.db")).toStdString();
    constexpr int kAppended = 200;
    {
        agent_backend::Database db(file);
        // A queue of 16 KiB against 200 entries of over 1000 bytes each, so most of them cannot
        // wait in it.
        agent_backend::RequestLog log(db, kRetention, {256u << 20, 16 * 1024, 60});
        // Another writer holds the file, so the log's writer falls behind.
        agent_backend::Database other(file);
        // The second connection keeps the file locked for the whole loop. The appends must return
        // all the same, or the COMMIT below would not be reached.
        auto lock = other.lock();
        other.prepare("BEGIN EXCLUSIVE").run();
        for (int i = 0; i < kAppended; ++i) {
            auto entry = entryAt(kToday + i, i);
            entry.requestContent = std::string(1000, 'x');
            log.append(std::move(entry));
        }
        // Has to come before the end of the block: the log's destructor still has to write the
        // queue and the counts, and needs the file for it.
        other.prepare("COMMIT").run();
    }
    const auto entries = storedIn(file);
    std::size_t dropped = 0;
    for (const auto& entry : entries) {
        const std::string before = "日志写入繁忙，";
        if (entry.requestContent.rfind(before, 0) == 0) {
            // stoul reads the digits after the prefix and stops at the text behind them. The
            // counts are added up because there may be more than one such row.
            dropped += std::stoul(entry.requestContent.substr(before.size()));
        }
    }
    // Only the URLs made by entryAt() start this way, so rows that report a count are left out.
    const std::size_t stored = countWhere(entries, [](const agent_backend::RequestLogEntry& e) {
        return e.requestUrl.rfind("/manager/hospital/", 0) == 0;
    });
    qInfo("%zu stored, %zu counted as not logged", stored, dropped);
    // One full queue is about 16 entries; 40 leaves room for a group the writer had already taken.
    QVERIFY(stored < 40);  // about 16 KB of them at a time
    // Nothing disappears unseen: each of the 200 entries is either a row or part of a count.
    QCOMPARE(stored + dropped, std::size_t{kAppended});
}

AGENT_TEST_MAIN(BackendRequestLogTest, Core)
#include "backend_request_log_test.moc"
