#include "operation_table.h"

#include <QTest>

#include "console_fixture.h"

using namespace agent;

void addOperationColumns() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("secured");
    QTest::addColumn<bool>("authorized");
}

void addOperationRow(const char* name, const Operation& operation, const QString& method,
                     const QString& path, const QString& body, bool secured, bool authorized) {
    QTest::newRow(name) << operation << method << path << body << secured << authorized;
}

void checkOperationRow(ConsoleFixture& fixture, const Json& payload, const QString& token) {
    QFETCH(Operation, operation);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(bool, secured);
    QFETCH(bool, authorized);

    if (secured)
        fixture.answerSecured(method, path, payload);
    else
        fixture.answerPlain(method, path, payload);

    const Pending<Resp> pending = operation();
    QVERIFY(settles(pending));
    QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
    QVERIFY(pending.value().success);
    // Secured answers arrive decrypted.
    QCOMPARE(toQString(dumpJson(pending.value().result.value_or(Json()))),
             toQString(dumpJson(payload)));

    const QList<RecordedRequest> requests = fixture.backend().requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, method);
    QCOMPARE(requests[0].path, path);
    QCOMPARE(ConsoleFixture::bodyOf(requests[0]), body);
    // A row without authorization expects an empty header value; QCOMPARE treats a null QString
    // and an empty one as equal.
    QCOMPARE(requests[0].header("Authorization"),
             authorized ? QStringLiteral("MgrAgent ") + token : QString());
}
