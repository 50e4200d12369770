// The notice operations and the request log's on the wire: method, path,
// authorization, and what travels inside the secure envelope (key order and
// JSON types before encryption). No id ever goes into a path.
#include <QTest>

#include "console_fixture.h"
#include "network/authed_http_client.h"
#include "notice/notice_api_mixin.h"
#include "notice_samples.h"
#include "operation_table.h"
#include "sealed_body.h"
#include "test_main.h"

using namespace agent;

// Runs single client calls against the fake back end and checks the request each one leaves there.
// A data row holds its call as an Operation, a callable that sends nothing until the test body
// invokes it, so the matching answer can be in place first. Plain rows are judged by the shared
// checkOperationRow(); sealed rows are answered, awaited and then opened again with the fixture's
// shared key. One fixture serves the whole class, and init() resets it and signs in before each
// data row.
class NoticeOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // QtTest calls this before each data row, not just once per function. sealedBodies() relies on
    // that: it expects exactly one recorded request, so none may remain from the row before.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-n"));
    }

    // Bodies that travel as they are.
    void plainBodies_data() {
        addOperationColumns();
        // Built together with the rows, which for the first test is before init() has signed in,
        // so the token must be picked up when the call runs. The lambdas capture by value because
        // this local is gone once the rows are made.
        const AuthedHttpClient client;
        addOperationRow("notices", Operation([=] { return client.notices(); }), "GET",
                        "/manager/notice/", "", true, true);
        addOperationRow(
            "logcat sends a plain body",
            Operation([=] { return client.logcat("2024-03-05 00:00:00", "2024-03-12 23:59:59"); }),
            "POST", "/manager/logcat",
            R"({"start":"2024-03-05 00:00:00","end":"2024-03-12 23:59:59"})", true, true);
    }
    void plainBodies() {
        checkOperationRow(fixture, Json::array({noticeJson("n-1", "公告", true)}),
                          QStringLiteral("token-n"));
    }

    // Bodies sealed in the secure envelope: what the back end opens.
    void sealedBodies_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // Compared as text with the dumped JSON, so key order and value types both count:
        // "state":"true" would not match "state":true.
        QTest::addColumn<QString>("plainBody");

        const AuthedHttpClient client;
        QTest::newRow("changeNoticeState: state is a JSON boolean")
            << Operation([=] { return client.changeNoticeState("n-1", true); }) << "POST"
            << "/manager/notice/stateChange"
            << R"({"id":"n-1","state":true})";
        QTest::newRow("changeNoticeState off")
            << Operation([=] { return client.changeNoticeState("n-1", false); }) << "POST"
            << "/manager/notice/stateChange"
            << R"({"id":"n-1","state":false})";
        QTest::newRow("deleteNotice names the notice in deleteId")
            << Operation([=] { return client.deleteNotice("n-1"); }) << "DELETE"
            << "/manager/notice/"
            << R"({"deleteId":"n-1"})";
        // The body argument holds a real line feed. In the raw string of the expected JSON, \n is
        // a backslash and an n, which is how JSON escapes that line feed.
        QTest::newRow("createNewNotice")
            << Operation([=] {
                   return client.createNewNotice("停诊通知", "第一行\n第二行",
                                                 {"https://h/images/a.png", "https://h/b.png"});
               })
            << "PUT"
            << "/manager/notice/"
            << R"({"title":"停诊通知","content":"第一行\n第二行","images":["https://h/images/a.png","https://h/b.png"]})";
        QTest::newRow("editNotice")
            << Operation([=] {
                   return client.editNotice("n-1", "停诊通知", "正文", {"https://h/images/a.png"});
               })
            << "POST"
            << "/manager/notice/"
            << R"({"id":"n-1","title":"停诊通知","content":"正文","images":["https://h/images/a.png"]})";
        QTest::newRow("the mixin edits with an id")
            << Operation([=] {
                   return NoticeApiMixin(client).createNewOrEditNotice(
                       QStringLiteral("n-2"), "标题", "正文", {"https://h/a.png"});
               })
            << "POST"
            << "/manager/notice/"
            << R"({"id":"n-2","title":"标题","content":"正文","images":["https://h/a.png"]})";
        QTest::newRow("the mixin creates without an id")
            << Operation([=] {
                   return NoticeApiMixin(client).createNewOrEditNotice(std::nullopt, "标题", "正文",
                                                                       {"https://h/a.png"});
               })
            << "PUT"
            << "/manager/notice/"
            << R"({"title":"标题","content":"正文","images":["https://h/a.png"]})";
        // QString() is a present but empty value, unlike std::nullopt in the row above. Both have
        // to end in a PUT whose body has no id key.
        QTest::newRow("the mixin creates with an empty id")
            << Operation([=] {
                   return NoticeApiMixin(client).createNewOrEditNotice(QString(), "标题", "正文",
                                                                       {"https://h/a.png"});
               })
            << "PUT"
            << "/manager/notice/"
            << R"({"title":"标题","content":"正文","images":["https://h/a.png"]})";
    }
    void sealedBodies() {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, plainBody);

        const Json answer = {{"id", "n-1"}};
        fixture.answerSecured(method, path, answer);
        const Pending<Resp> pending = operation();
        QVERIFY(settles(pending));
        // A response that refuses also has a value, with success false, as
        // aRefusalCarriesTheBackEndMessage() shows; so this check and the next one tell two kinds
        // of failure apart.
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().success);
        // The answer arrives decrypted.
        QCOMPARE(toQString(dumpJson(pending.value().result.value_or(Json()))),
                 toQString(dumpJson(answer)));

        const QList<RecordedRequest> requests = fixture.backend().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, method);
        QCOMPARE(requests[0].path, path);
        QCOMPARE(requests[0].header("Authorization"), QStringLiteral("MgrAgent token-n"));
        // On the wire only the envelope: no plaintext, no id.
        QVERIFY(!requests[0].body.contains("n-1"));
        const std::optional<Json> opened = openSealedBody(requests[0].body, fixture.sharedKey());
        // The optional is empty when the body could not be opened. QVERIFY leaves the test then,
        // before the dereference below.
        QVERIFY(opened);
        QCOMPARE(toQString(dumpJson(*opened)), plainBody);
    }

    void aRefusalCarriesTheBackEndMessage() {
        fixture.answerFailure("DELETE", "/manager/notice/", "新闻已上架，请先下架再删除");
        // The client is a temporary that ends with this statement, before the answer is awaited,
        // so the pending result must not depend on it.
        const Pending<Resp> pending = AuthedHttpClient().deleteNotice("n-1");
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(!pending.value().success);
        QCOMPARE(pending.value().message, QStringLiteral("新闻已上架，请先下架再删除"));
    }

  private:
    ConsoleFixture fixture;
};

// The Q_OBJECT class is defined in a .cpp file, so the code moc generates for it is included
// below, after the class definition it needs; without it the meta-object symbols are undefined at
// link time.
AGENT_TEST_MAIN(NoticeOperationsTest, Core)
#include "notice_operations_test.moc"
