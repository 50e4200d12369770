/*
 * Checks the layout of a log line against a fixed time, then which messages get through the
 * installed handler at the default and at a lowered threshold. The threshold tests collect lines
 * through a sink and set the environment variable before installing the handler.
 */
#include "logging.h"

#include <QtTest>

#include "test_main.h"

using namespace agent;

class LoggingTest : public QObject {
    Q_OBJECT

  private slots:
    void lineFormat_data() {
        // The message type travels as an int and is cast back in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        const QString prefix = "[2024-03-05 07:08:09] ";
        QTest::newRow("error") << int(QtCriticalMsg) << prefix + "[ERR] boom";
        QTest::newRow("fatal") << int(QtFatalMsg) << prefix + "[FTL] boom";
        QTest::newRow("debug") << int(QtDebugMsg) << prefix + "[DBG] boom";
        QTest::newRow("info") << int(QtInfoMsg) << prefix + "[INF] boom";
    }
    void lineFormat() {
        QFETCH(int, type);
        QFETCH(QString, line);
        const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
        QCOMPARE(formatLogLine(QtMsgType(type), when, "boom"), line);
    }

    void onlyErrorsAreWrittenByDefault() {
        // A level set in the caller's shell would otherwise change the outcome.
        qunsetenv("AGENT_CONSOLE_LOG_LEVEL");
        QStringList lines;
        setLogSink([&](const QString& line) { lines << line; });
        installLogging();
        qCDebug(lcNet) << "debug";
        qCInfo(lcNet) << "info";
        qCWarning(lcNet) << "warning";
        qCCritical(lcNet) << "error";
        // The handler comes off before the checks: a failing QCOMPARE returns at once, and the
        // sink refers to the local list.
        qInstallMessageHandler(nullptr);
        QCOMPARE(lines.size(), 1);
        // The line starts with the current time, so only its end is compared.
        QVERIFY(lines.first().endsWith("[ERR] error"));
    }

    void theEnvironmentLowersTheThreshold() {
        qputenv("AGENT_CONSOLE_LOG_LEVEL", "debug");
        QStringList lines;
        setLogSink([&](const QString& line) { lines << line; });
        installLogging();
        qCDebug(lcNet) << "debug";
        qInstallMessageHandler(nullptr);
        qunsetenv("AGENT_CONSOLE_LOG_LEVEL");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("[DBG] debug"));
    }
};

AGENT_TEST_MAIN(LoggingTest, Core)
#include "logging_test.moc"
