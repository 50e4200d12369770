// What a flood leaves behind stays bounded, against a real agent-backend on
// loopback: the request log's file keeps under its size, the memory a burst
// took goes back, and pictures that no record uses are removed.
#include <httplib.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "backend_client.h"
#include "hostile_peers.h"
#include "test_main.h"

class BackendBoundedStorageTest : public QObject {
    Q_OBJECT

  private slots:
    void requestLogStaysUnderItsCapThroughAFlood();
    void requestLogFloodLeavesNoMemoryBehind();
    void unusedPicturesAreRemovedAfterADay();
};

void BackendBoundedStorageTest::requestLogStaysUnderItsCapThroughAFlood() {
    BackendProcess backend;
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_REQUEST_LOG_MAX_MB", "1"}}));
    QVERIFY(backend.addAccount("flooder", "pw", true));
    std::string token;
    {
        auto client = backend.client();
        const auto session = signIn(*client, "flooder", "pw");
        QVERIFY(session);
        token = session->token;
    }
    // Signed-in requests, each logged with a 4 KB body, and anonymous
    // health checks, from several connections at once: about 10 MB of rows.
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    const Json oversized = {{"start", std::string(8000, '1')}, {"end", "x"}};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    std::atomic<int> answered{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto client = backend.client();
            for (int i = 0; i < kEach; ++i) {
                const ApiAnswer answer =
                    t == 0 ? get(*client, "/healthz")
                           : postJson(*client, "/manager/logcat", oversized, token);
                if (answer.status != 0) ++answered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    QCOMPARE(answered.load(), kThreads * kEach);
    QCOMPARE(backend.stop(), 0);  // the log is written, the database closed
    const qint64 size = QFileInfo(backend.dataDir() + QStringLiteral("/backend.db")).size();
    qInfo("after %d requests the database holds %lld KB", kThreads * kEach, size / 1024);
    QVERIFY2(size < 2 * 1024 * 1024, qPrintable(QString::number(size)));
}

void BackendBoundedStorageTest::requestLogFloodLeavesNoMemoryBehind() {
    BackendProcess backend;
    QVERIFY(backend.start());
    QVERIFY(backend.addAccount("flooder", "pw", true));
    auto reader = backend.client();
    const auto session = signIn(*reader, "flooder", "pw");
    QVERIFY(session);
    const auto readLog = [&] {
        const auto now = QDateTime::currentDateTime();
        const auto text = [](const QDateTime& t) {
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        };
        // Reading the log waits until everything before is written.
        return postJson(*reader, "/manager/logcat",
                        {{"start", text(now.addSecs(-60))}, {"end", text(now.addSecs(60))}},
                        session->token)
            .status;
    };
    QCOMPARE(readLog(), 200);
    // Anonymous memory: what the process holds itself, without the mapped
    // files (the database's shared memory, the libraries).
    const qint64 idleKb = memoryKb(backend.processId(), "RssAnon");
    QVERIFY(idleKb > 0);
    // Signed-in requests with 200 KB bodies, each logged and parsed by the
    // log's writer, from several connections: far faster than it writes.
    const Json big = {{"start", std::string(200 * 1024, '1')}, {"end", "x"}};
    std::vector<std::thread> threads;
    threads.reserve(8);
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            auto client = backend.client();
            while (timer.elapsed() < 1500)
                (void)postJson(*client, "/manager/logcat", big, session->token);
        });
    }
    for (auto& thread : threads) thread.join();
    QCOMPARE(readLog(), 200);
    const qint64 peakKb = peakResidentKb(backend.processId());
    const qint64 afterKb = memoryKb(backend.processId(), "RssAnon");
    qInfo("anonymous memory: %lld kB idle, %lld kB after the flood (peak of all memory %lld kB)",
          idleKb, afterKb, peakKb);
    QVERIFY2(peakKb - idleKb < 160 * 1024, qPrintable(QString::number(peakKb - idleKb)));
    QVERIFY2(afterKb - idleKb < 32 * 1024, qPrintable(QString::number(afterKb - idleKb)));
}

void BackendBoundedStorageTest::unusedPicturesAreRemovedAfterADay() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dataDir = folder.path() + QStringLiteral("/data");
    QString used;
    QString unused;
    QString fresh;
    {
        BackendProcess first(dataDir);
        QVERIFY(first.start());
        QVERIFY(first.addAccount("editor", "pw", true));
        SignedInClient editor(first.client(), "editor", "pw");
        QVERIFY(editor.ok());
        const auto uploaded = [&](int seed) {
            const ApiAnswer answer = upload(editor.client(), {picture(1000, seed)});
            return QString::fromStdString(answer.body["result"][0].value("fileName", ""));
        };
        used = uploaded(1);
        unused = uploaded(2);
        QVERIFY(!used.isEmpty() && !unused.isEmpty());
        const std::string address =
            "https://127.0.0.1:" + std::to_string(first.port()) + "/" + used.toStdString();
        const Json notice = {{"title", "有图"}, {"content", "正文"}, {"images", {address}}};
        QCOMPARE(editor.callSealed("PUT", "notice/", notice).status, 200);
        fresh = uploaded(3);
        QCOMPARE(first.stop(), 0);
    }
    // Two of them were uploaded two days ago; the third just now.
    const QDateTime twoDaysAgo = QDateTime::currentDateTime().addDays(-2);
    for (const QString& name : {used, unused}) {
        QFile file(dataDir + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(twoDaysAgo, QFileDevice::FileModificationTime));
    }
    BackendProcess second(dataDir);
    QVERIFY(second.start());
    const auto exists = [&](const QString& name) {
        return QFile::exists(dataDir + QLatin1Char('/') + name);
    };
    QTRY_VERIFY(!exists(unused));
    QVERIFY(exists(used));   // a notice shows it
    QVERIFY(exists(fresh));  // its record may still come
}

AGENT_TEST_MAIN(BackendBoundedStorageTest, Core)
#include "backend_bounded_storage_test.moc"
