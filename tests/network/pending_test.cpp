// The pending result every operation returns: completion from the event
// loop only, receivers that die first, the failure path, composition.
#include "core/pending.h"

#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "envelope.h"
#include "global_config.h"
#include "network/authed_http_client.h"
#include "network/upload_file.h"
#include "network_fixture.h"
#include "route_config.h"
#include "test_main.h"

using namespace agent;

class PendingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() { fixture.reset(); }

    // The three cases differ in when the outcome is known: before the handlers are attached, just
    // after, or inside an operation that fails without sending. Callers may rely on one rule for
    // all of them: no handler runs before the call returns.
    void completionIsNeverReentrant_data() {
        QTest::addColumn<int>("situation");
        QTest::newRow("settled before the continuation is attached") << 0;
        QTest::newRow("settled inside the call after attaching") << 1;
        QTest::newRow("operation that fails before sending") << 2;
    }

    void completionIsNeverReentrant() {
        QFETCH(int, situation);
        bool ran = false;
        // The generic parameter lets one lambda serve as the value handler and the failure
        // handler, whichever type arrives.
        const auto mark = [&ran](const auto&) { ran = true; };
        if (situation == 0) {
            Pending<int>::resolved(7).handle(nullptr, mark, mark);
        } else if (situation == 1) {
            // The promise goes out of scope at the end of this block, before the handler has run.
            // The outcome therefore has to outlive the promise that delivered it.
            Promise<int> promise;
            promise.pending().handle(nullptr, mark, mark);
            promise.resolve(7);
        } else {
            // A token but no shared key: the secured body cannot be made.
            RouteConfig::storeToken(QStringLiteral("token-only"));
            ProbeClient().securedSubmit("probe", Json::object()).handle(nullptr, mark, mark);
        }
        // No event has been processed since the handlers were attached, so this is the moment at
        // which a direct call would show. The next check lets the loop run.
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
        // The forced logout of the last case ends by clearing the store.
        QTRY_VERIFY(fixture.sessionCleared());
    }

    void deadReceiverIsNeverCalled() {
        fixture.signIn();
        fixture.backend().answer("GET", "/manager/agent/support_remote_service", 200,
                                 okEnvelope(true));
        // The receiver is a plain heap object so that the test can choose when it dies.
        auto* receiver = new QObject;
        bool handled = false;
        bool mapped = false;
        const auto pending = AuthedHttpClient().supportAgentRemote();
        pending.handle(
            receiver, [&](const Resp&) { handled = true; },
            [&](const QString&) { handled = true; });
        const auto chained = pending.then(receiver, [&](const Resp&) {
            mapped = true;
            return 1;
        });
        // The receiver goes before the event loop has had a turn, so the answer cannot have been
        // delivered yet. Both continuations are attached by then and have to notice its death on
        // their own.
        delete receiver;

        // Continuations run in the order they were attached: once this one
        // has run, the two above had their turn.
        bool observed = false;
        // A null receiver ties the handlers to no object's lifetime, so this pair runs whatever
        // happened to the receiver above.
        pending.handle(
            nullptr, [&](const Resp&) { observed = true; },
            [&](const QString&) { observed = true; });
        QTRY_VERIFY(observed);
        QVERIFY(pending.hasValue());
        QVERIFY(!handled);
        QVERIFY(!mapped);
        // A step whose receiver has died is dropped, not failed. What it would have produced stays
        // open for good, and code waiting for it needs a limit of its own.
        QVERIFY(!chained.isFinished());
    }

    void decodingFailureReachesTheFailurePath() {
        fixture.signIn();
        fixture.backend().answer("GET", "/manager/agent/support_remote_service", 200,
                                 "<html></html>", "text/html");
        bool gotValue = false;
        QString failure;
        AuthedHttpClient().supportAgentRemote().handle(
            nullptr, [&](const Resp&) { gotValue = true; },
            [&](const QString& message) { failure = message; });
        QTRY_VERIFY(!failure.isEmpty());
        // The status is 200, so only the content type can be at fault, and the text has to say so.
        QVERIFY2(failure.contains("not JSON"), qPrintable(failure));
        QVERIFY(!gotValue);
    }

    void exceptionsInContinuationsBecomeFailures_data() {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");
        QTest::newRow("standard exception") << 0 << "boom";
        QTest::newRow("operation error") << 1 << "停止";
        QTest::newRow("anything else") << 2 << "unknown error";
    }

    void exceptionsInContinuationsBecomeFailures() {
        QFETCH(int, thrown);
        QFETCH(QString, message);
        bool laterStepRan = false;
        // The first step throws in every row. The second has no failure handler, so it must be
        // skipped and the message must pass through it unchanged to the final result.
        const auto result = Pending<int>::resolved(1)
                                .then(nullptr,
                                      [thrown](int) -> int {
                                          if (thrown == 0) throw std::runtime_error("boom");
                                          if (thrown == 1) throw OperationError("停止");
                                          // An int carries no text and is not a standard
                                          // exception, so a fixed message has to stand in for it.
                                          throw 42;
                                      })
                                .then(nullptr, [&](int value) {
                                    laterStepRan = true;
                                    return value;
                                });
        QVERIFY(settles(result));
        QVERIFY(result.hasError());
        QCOMPARE(result.error(), message);
        QVERIFY(!laterStepRan);
    }

    void exceptionInAHandlerStaysOutOfTheEventLoop() {
        // The expected message is announced before the handler runs. Qt Test fails the test if it
        // never appears, so this also checks that the exception is reported and not swallowed.
        QTest::ignoreMessage(QtCriticalMsg, "operation failed: boom");
        bool ranAfterwards = false;
        Pending<int>::resolved(1).handle(
            nullptr, [](int) { throw std::runtime_error("boom"); }, [](const QString&) {});
        // A second, independent result shows that the event loop goes on delivering after the
        // exception.
        Pending<int>::resolved(2).handle(
            nullptr, [&](int) { ranAfterwards = true; }, [](const QString&) {});
        QTRY_VERIFY(ranAfterwards);
    }

    // Upload a picture, submit a form that names it, report the new id.
    void composes_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("every step succeeds") << true << "id 42";
        QTest::newRow("upload fails") << false << "cannot read";
    }

    void composes() {
        QFETCH(bool, readable);
        QFETCH(QString, outcome);

        fixture.signIn();
        QTemporaryDir directory;
        const QString path = directory.filePath("cover.png");
        if (readable) {
            // The file is closed at the end of this block, so its bytes are written before the
            // upload opens it. In the other row it is never created, which makes the path
            // unreadable.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("png bytes");
        }
        fixture.backend().answer(
            "POST", "/api/upload", 200,
            okEnvelope(Json::array(
                {{{"eTag", "e1"}, {"fileName", "covers/cover.png"}, {"success", true}}})));
        fixture.backend().answer("POST", "/manager/probe/submit", 200, okEnvelope({{"id", 42}}));

        const AuthedHttpClient client;
        // The first continuation refers to this client and runs later from the event loop, so the
        // client has to live until the report has settled.
        const ProbeClient probe;
        const auto report =
            uploadFile(client, {path})
                .then(nullptr,
                      [&probe](const Resp& uploaded) {
                          const QStringList addresses = imageAddressesFrom(uploaded);
                          // The step returns a pending result itself, and the chain waits for it:
                          // the next step receives the answer to the form, not a pending object
                          // inside another.
                          return probe.submit("probe/submit",
                                              {{"cover", toStdString(addresses.value(0))}});
                      })
                .then(nullptr, [](const Resp& submitted) {
                    return QStringLiteral("id %1").arg(submitted.result->at("id").get<int>());
                });

        QVERIFY(settles(report));
        if (!readable) {
            QVERIFY(report.hasError());
            QVERIFY2(report.error().contains(outcome), qPrintable(report.error()));
            // Reading the file fails before anything is sent, and the form step is skipped with
            // it, so neither scripted answer is used.
            QCOMPARE(fixture.backend().requestCount(), 0);
            return;
        }
        QVERIFY2(report.hasValue(), qPrintable(report.error()));
        QCOMPARE(report.value(), outcome);
        const QList<RecordedRequest> submits =
            fixture.backend().requestsTo("/manager/probe/submit");
        QCOMPARE(submits.size(), 1);
        // The form has to name the full image address made from the uploaded "covers/cover.png".
        // The local path must not appear there, nor the bare file name.
        QCOMPARE(parseJson(submits[0].body.toStdString())["cover"].get<std::string>(),
                 toStdString(GlobalConfig::imageUri("covers/cover.png")));
    }

  private:
    NetworkFixture fixture;
};

AGENT_TEST_MAIN(PendingTest, Core)
#include "pending_test.moc"
