// The request log's texts: the range of whole days it sends, and what a row
// shows of an entry, long bodies cut before they reach the text layout.
#include "logcat/logcat_texts.h"

#include <QTest>

#include "entity/logcat_respond_entity.h"
#include "test_main.h"

using namespace agent;
using namespace agent::logcat;

// Pins the exact texts the request log sends and shows, using plain values without a server or a
// page. The range tests format one day as both bounds, the row tests give titleOf() and
// subtitleOf() a filled, a default and an oversized entry, and cutText() is tested with limits of
// its own. A wrong row text can so be told apart from a wrong cut. The tests share no state and
// can run in any order.
class LogcatTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void rangeTexts_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("month and day below 10 are padded")
            << QDate(2024, 3, 5) << "2024-03-05 00:00:00"
            << "2024-03-05 23:59:59";
        QTest::newRow("10, 11 and 12 are not") << QDate(2024, 10, 11) << "2024-10-11 00:00:00"
                                               << "2024-10-11 23:59:59";
        // The end bound stays on the chosen day at its last second; it must not roll over to
        // midnight of the next year.
        QTest::newRow("the last day of a year") << QDate(2025, 12, 31) << "2025-12-31 00:00:00"
                                                << "2025-12-31 23:59:59";
        QTest::newRow("the picker's first day") << QDate(2024, 1, 1) << "2024-01-01 00:00:00"
                                                << "2024-01-01 23:59:59";
    }
    void rangeTexts() {
        QFETCH(QDate, day);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QCOMPARE(startTextOf(day), start);
        QCOMPARE(endTextOf(day), end);
    }

    void thePickerStartsOnTheFirstDayOf2024() { QCOMPARE(firstSelectableDay(), QDate(2024, 1, 1)); }

    void rowTexts() {
        LogcatRespondEntity entry;
        entry.status = 200;
        entry.requestUrl = "/manager/notice/";
        entry.requestMethod = "PUT";
        entry.requestIp = "127.0.0.1";
        entry.requestPort = 51234;
        entry.serverPort = 8443;
        entry.requestTime = "2024-03-05 09:30:00.125";
        entry.respondTime = "2024-03-05 09:30:00.140";
        entry.requestContent = "{\"data\":\"[redacted]\"}";
        entry.respondContent = "{\"code\":200}";
        // Three lines: method, address and request time; client address with its port and the
        // server's port; then the body. The space before the first line break and the one before
        // the body belong to the text.
        QCOMPARE(titleOf(entry), QStringLiteral("PUT /manager/notice/ (2024-03-05 09:30:00.125) \n"
                                                "From:127.0.0.1:51234 ->8443\n"
                                                " {\"data\":\"[redacted]\"}"));
        QCOMPARE(subtitleOf(entry), QStringLiteral("200 (2024-03-05 09:30:00.140) \n"
                                                   "{\"code\":200}"));
        // An entry of defaults still reads.
        QCOMPARE(subtitleOf(LogcatRespondEntity()), QStringLiteral("0 () \n"));
    }

    // The two numbers are the most lines and the most characters kept. The ellipsis comes on top
    // of them: "abcdefgh" with a limit of 5 becomes "abcde…", six characters long.
    void cuttingText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("cut");
        QTest::newRow("short text stays") << "a\nb" << 2 << 10 << "a\nb";
        // The cut falls before the line break that would start the third line, so no empty line
        // precedes the ellipsis.
        QTest::newRow("a line too many") << "a\nb\nc" << 2 << 10 << "a\nb…";
        QTest::newRow("too long") << "abcdefgh" << 2 << 5 << "abcde…";
        // The limit is inclusive: five characters at a limit of five lose nothing and get no
        // ellipsis.
        QTest::newRow("exactly the limit") << "abcde" << 1 << 5 << "abcde";
        QTest::newRow("empty") << "" << 2 << 5 << "";
    }
    void cuttingText() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, characters);
        QFETCH(QString, cut);
        QCOMPARE(cutText(text, lines, characters), cut);
    }

    // A body of many lines, or one huge line, never reaches the row whole:
    // the title keeps its two head lines and two of the body.
    void longBodiesAreCut() {
        LogcatRespondEntity entry;
        QStringList lines;
        for (int i = 0; i < 500; ++i) lines << QStringLiteral("line %1").arg(i);
        entry.requestContent = lines.join('\n');
        // Without a line break the line limit can't help here, so this body tests the character
        // limit.
        entry.respondContent = QString(200000, QLatin1Char('x'));
        const QString title = titleOf(entry);
        QCOMPARE(title.count('\n'), kTitleLines - 1);
        QVERIFY(title.endsWith(QStringLiteral("line 1…")));
        const QString subtitle = subtitleOf(entry);
        // A loose bound on purpose: it proves the 200000 characters were cut without fixing the
        // exact limit. U+2026 is the ellipsis cutText() appends.
        QVERIFY(subtitle.size() < 1000);
        QVERIFY(subtitle.endsWith(QChar(0x2026)));
    }
};

AGENT_TEST_MAIN(LogcatTextsTest, None)
#include "logcat_texts_test.moc"
