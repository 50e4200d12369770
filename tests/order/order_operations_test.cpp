// The order operations on the wire: method, path, body with its key order,
// plain (never sealed) and authorized; lists must be lists.
#include <QTest>

#include "console_fixture.h"
#include "network/authed_http_client.h"
#include "operation_table.h"
#include "test_main.h"

using namespace agent;

// requests() runs the table of operations one row at a time, while the other tests plan an answer
// for a single path and wait for the Pending to settle. All of them share one fixture.
class OrderOperationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // QTest runs this before each data row as well as before each plain test, so no row sees the
    // requests or answers of the one before. The token signed in here is the one requests()
    // expects to be sent.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-o"));
    }

    void requests_data() {
        addOperationColumns();
        // The lambdas below capture the client by copy. They are called after this function has
        // returned, so a reference to this local would dangle.
        const AuthedHttpClient client;
        // The three list operations take no arguments and expect an empty body, so their paths
        // alone tell them apart.
        addOperationRow("agentOrder", Operation([=] { return client.agentOrder(); }), "GET",
                        "/manager/order/agent/", "", false, true);
        addOperationRow("inquiryOrder", Operation([=] { return client.inquiryOrder(); }), "GET",
                        "/manager/order/inquiry/", "", false, true);
        addOperationRow("consultOrder", Operation([=] { return client.consultOrder(); }), "GET",
                        "/manager/order/consult/", "", false, true);
        // 1 May 2024, 9:00 to 10:30, for the agency order 42.
        addOperationRow(
            "commitAgentDuration", Operation([=] {
                // The order id goes into the path, and the two times go into the body unchanged,
                // start before end.
                return client.commitAgentDuration("42", "2024-05-01 09:00", "2024-05-01 10:30");
            }),
            "PUT", "/manager/inquiryDuration/42/agent/duration",
            R"({"startDate":"2024-05-01 09:00","endDate":"2024-05-01 10:30"})", false, true);
        // Same body as for the agency order; the id and the path segment "inquiry" are what
        // differ.
        addOperationRow(
            "commitInquiryDuration", Operation([=] {
                return client.commitInquiryDuration("f-7", "2024-05-01 09:00", "2024-05-01 10:30");
            }),
            "PUT", "/manager/inquiryDuration/f-7/inquiry/duration",
            R"({"startDate":"2024-05-01 09:00","endDate":"2024-05-01 10:30"})", false, true);
        // The call takes the id first, but the body has content before flowId. The expected text
        // fixes that order.
        addOperationRow("commitQuestion carries the id in the body",
                        Operation([=] { return client.commitQuestion("f-7", "头痛多久了?"); }),
                        "PUT", "/manager/inquiry/consultationContent",
                        R"({"content":"头痛多久了?","flowId":"f-7"})", false, true);
        addOperationRow("consultationResult carries the id in the body",
                        Operation([=] { return client.consultationResult("f-7", "建议复查"); }),
                        "PUT", "/manager/inquiry/consultationResult",
                        R"({"content":"建议复查","flowId":"f-7"})", false, true);
        // This asks for doctors with a POST, because the flow id travels in the body and not in
        // the path.
        addOperationRow("allDoctorForRecommend",
                        Operation([=] { return client.allDoctorForRecommend("f-7"); }), "POST",
                        "/manager/inquiry/allDoctor", R"({"flowId":"f-7"})", false, true);
        // Here the id is part of the path, and the body holds nothing but the express number.
        addOperationRow("commitTrackBack",
                        Operation([=] { return client.commitTrackBack("42", "SF1234567"); }),
                        "POST", "/manager/agent/trackedBack/42", R"({"expressNumber":"SF1234567"})",
                        false, true);
    }
    void requests() {
        // The answer is a list because a list operation ends with an error on an object. The same
        // answer serves the operations that do not return lists.
        checkOperationRow(fixture, Json::array({Json{{"id", "42"}}}), QStringLiteral("token-o"));
    }

    // A list answer whose result is no list ends with an error; null is no rows.
    void listResults_data() {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("endsWithError");
        // The object would be a valid single record, but it is not wrapped in a list, and that
        // alone makes the operation fail.
        QTest::newRow("an object") << QByteArray(R"({"id":"1"})") << true;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void listResults() {
        QFETCH(QByteArray, result);
        QFETCH(bool, endsWithError);
        fixture.answerPlain("GET", "/manager/order/agent/", Json::parse(result.toStdString()));
        // The client is a temporary that is gone at the end of this statement, before the answer
        // is waited for, so the pending result must not depend on it.
        const Pending<Resp> pending = AuthedHttpClient().agentOrder();
        QVERIFY(settles(pending));
        QCOMPARE(pending.hasError(), endsWithError);
        if (!endsWithError) {
            QVERIFY(pending.value().success);
            // No rows may show as an absent result or as a JSON null. The absence is tested first
            // because is_null() needs a value to be called on.
            QVERIFY(!pending.value().result || pending.value().result->is_null());
        }
    }

    // A refusal settles with a value whose success is false and whose message can be shown,
    // whereas the malformed list above settles with an error. Callers have to handle both ways of
    // failing.
    void aRefusalCarriesTheBackEndMessage() {
        fixture.answerFailure("POST", "/manager/agent/trackedBack/42", "订单当前不能寄回资料");
        const Pending<Resp> pending = AuthedHttpClient().commitTrackBack("42", "SF1");
        QVERIFY(settles(pending));
        QVERIFY(!pending.value().success);
        QCOMPARE(pending.value().message, QStringLiteral("订单当前不能寄回资料"));
    }

  private:
    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(OrderOperationsTest, Core)
#include "order_operations_test.moc"
