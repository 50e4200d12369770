// The forgiving conversion of single JSON values and its console line.
#include "json/json_convert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>
#include <limits>

#include "console_line_capture.h"
#include "conversion_seam.h"
#include "entity/id_wrapper_entity.h"
#include "test_main.h"

using agent::field;
using agent::Json;
using conversion_seam::jsonConvert;

namespace {

// An entity that exists but was never registered.
struct UnregisteredEntity {
    AGENT_ENTITY(UnregisteredEntity);

    QString id;

    static constexpr auto fields = std::tuple{
        field("id", &UnregisteredEntity::id),
    };
};

Json json(const QByteArray& text) {
    return agent::parseJson(text.toStdString());
}

// Every value below converts without or with exactly the expected line.
void verifyLines(const QStringList& lines, const QString& linePrefix) {
    if (linePrefix.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    } else {
        // The count is checked first because first() must not be called on an empty list. A failed
        // check returns from this helper alone: the test is marked as failed, but its caller runs
        // on.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(linePrefix), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains("(no stack trace)"), qPrintable(lines.first()));
    }
}

}  // namespace

// Conversion has three outcomes, and the tables keep them apart: a value, no value without a word,
// and no value with one console line. Which of the last two applies depends on the target type as
// well as the input, so the same text can be silent for an integer and reported for a double.
class JsonConvertTest : public QObject {
    Q_OBJECT

  private slots:
    void toBool_data();
    void toBool();
    void toInteger_data();
    void toInteger();
    void toDouble_data();
    void toDouble();
    void toText_data();
    void toText();
    void toDateTime_data();
    void toDateTime();
    void untypedValueIsKeptAsItCame();
    void asTThrowsWhereConvertPrintsTheLine();
    void unregisteredEntityIsUnimplemented();
    void registeredEntityNeedsAnObject();
    void repeatedLinesAreThrottled();
};

// Only true, the number 1 and the texts "1" and "true" give true. Anything else that is not null
// converts to false, even an object, so this conversion has no failing input and prints nothing.
void JsonConvertTest::toBool_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<bool>("expected");
    QTest::newRow("text 1") << QByteArray(R"("1")") << true << true;
    QTest::newRow("text 0") << QByteArray(R"("0")") << true << false;
    QTest::newRow("text yes") << QByteArray(R"("yes")") << true << false;
    QTest::newRow("text true") << QByteArray(R"("true")") << true << true;
    // The comparison respects case, so this is false and not an error.
    QTest::newRow("text TRUE") << QByteArray(R"("TRUE")") << true << false;
    QTest::newRow("boolean true") << QByteArray("true") << true << true;
    QTest::newRow("boolean false") << QByteArray("false") << true << false;
    QTest::newRow("number 1") << QByteArray("1") << true << true;
    QTest::newRow("number 0") << QByteArray("0") << true << false;
    // The number 1.0 equals 1 but is not the integer 1, and gives false.
    QTest::newRow("number 1.0") << QByteArray("1.0") << true << false;
    QTest::newRow("object") << QByteArray("{}") << true << false;
    // Null is the one input without a result, which lets the caller keep its default.
    QTest::newRow("null") << QByteArray("null") << false << false;
}

void JsonConvertTest::toBool() {
    QFETCH(QByteArray, input);
    QFETCH(bool, converts);
    QFETCH(bool, expected);
    ConsoleLineCapture capture;
    const std::optional<bool> result = jsonConvert().convert<bool>(json(input));
    QCOMPARE(result.has_value(), converts);
    if (converts) {
        QCOMPARE(*result, expected);
    }
    // The empty prefix means that no line at all may have been printed.
    verifyLines(capture.lines(), {});
}

void JsonConvertTest::toInteger_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("linePrefix");
    const QString noLine;
    const QString line = "asT<int> ";
    QTest::newRow("number 12") << QByteArray("12") << true << qint64(12) << noLine;
    QTest::newRow("number 12.0") << QByteArray("12.0") << true << qint64(12) << noLine;
    QTest::newRow("number 3.9") << QByteArray("3.9") << true << qint64(3) << noLine;
    // Fractions are cut toward zero: -3.9 gives -3, where rounding down would give -4.
    QTest::newRow("number -3.9") << QByteArray("-3.9") << true << qint64(-3) << noLine;
    QTest::newRow("text 12.7") << QByteArray(R"("12.7")") << true << qint64(12) << noLine;
    QTest::newRow("text 0x1f") << QByteArray(R"("0x1f")") << true << qint64(31) << noLine;
    // The sign stands before the 0x and applies to the whole number.
    QTest::newRow("text -0x10") << QByteArray(R"("-0x10")") << true << qint64(-16) << noLine;
    QTest::newRow("text blanks") << QByteArray(R"(" 42 ")") << true << qint64(42) << noLine;
    QTest::newRow("text +7") << QByteArray(R"("+7")") << true << qint64(7) << noLine;
    QTest::newRow("text 1e3") << QByteArray(R"("1e3")") << true << qint64(1000) << noLine;
    // This value must not pass through a double, which would round it to 2^63, one more than
    // qint64 can hold. The row after it checks the other end of the range.
    QTest::newRow("text max") << QByteArray(R"("9223372036854775807")") << true
                              << std::numeric_limits<qint64>::max() << noLine;
    QTest::newRow("text min") << QByteArray(R"("-9223372036854775808")") << true
                              << std::numeric_limits<qint64>::min() << noLine;
    // Text without a number, empty text, a boolean and null all give no value and no line: they
    // are taken as holding no integer, not as a broken one.
    QTest::newRow("text x") << QByteArray(R"("x")") << false << qint64(0) << noLine;
    QTest::newRow("text empty") << QByteArray(R"("")") << false << qint64(0) << noLine;
    QTest::newRow("boolean") << QByteArray("true") << false << qint64(0) << noLine;
    QTest::newRow("null") << QByteArray("null") << false << qint64(0) << noLine;
    // NaN, Infinity and 1e300 are understood as numbers, but no integer can hold them. That is a
    // fault worth reporting, hence the line.
    QTest::newRow("text NaN") << QByteArray(R"("NaN")") << false << qint64(0) << line;
    QTest::newRow("text Infinity") << QByteArray(R"("Infinity")") << false << qint64(0) << line;
    QTest::newRow("text 1e300") << QByteArray(R"("1e300")") << false << qint64(0) << line;
    // As an unsigned number this is valid JSON, but it lies above 2^63-1. It has to be refused,
    // not wrapped around to -1.
    QTest::newRow("number 2^64-1")
        << QByteArray("18446744073709551615") << false << qint64(0) << line;
}

void JsonConvertTest::toInteger() {
    QFETCH(QByteArray, input);
    QFETCH(bool, converts);
    QFETCH(qint64, expected);
    QFETCH(QString, linePrefix);
    ConsoleLineCapture capture;
    const std::optional<qint64> result = jsonConvert().convert<qint64>(json(input));
    QCOMPARE(result.has_value(), converts);
    if (converts) {
        QCOMPARE(*result, expected);
    }
    verifyLines(capture.lines(), linePrefix);
}

// Stricter than the integer conversion: text that is no number and a boolean both print a line
// here, where an integer would be silently absent.
void JsonConvertTest::toDouble_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("linePrefix");
    const QString noLine;
    const QString line = "asT<double> ";
    QTest::newRow("number 1.5") << QByteArray("1.5") << true << 1.5 << noLine;
    QTest::newRow("integer 3") << QByteArray("3") << true << 3.0 << noLine;
    QTest::newRow("text 2.25") << QByteArray(R"("2.25")") << true << 2.25 << noLine;
    QTest::newRow("text blanks") << QByteArray(R"(" -1e3 ")") << true << -1000.0 << noLine;
    QTest::newRow("text +.5") << QByteArray(R"("+.5")") << true << 0.5 << noLine;
    QTest::newRow("text abc") << QByteArray(R"("abc")") << false << 0.0 << line;
    // Hexadecimal text is read for integers but not for doubles.
    QTest::newRow("text hex") << QByteArray(R"("0x10")") << false << 0.0 << line;
    // The number is beyond the range of a double and is refused instead of becoming infinity.
    QTest::newRow("text 1e400") << QByteArray(R"("1e400")") << false << 0.0 << line;
    QTest::newRow("boolean") << QByteArray("true") << false << 0.0 << line;
    // Null stays silent for doubles as well.
    QTest::newRow("null") << QByteArray("null") << false << 0.0 << noLine;
}

void JsonConvertTest::toDouble() {
    QFETCH(QByteArray, input);
    QFETCH(bool, converts);
    QFETCH(double, expected);
    QFETCH(QString, linePrefix);
    ConsoleLineCapture capture;
    const std::optional<double> result = jsonConvert().convert<double>(json(input));
    QCOMPARE(result.has_value(), converts);
    if (converts) {
        // QCOMPARE allows a tiny relative difference between doubles, so this does not prove that
        // the bits are equal.
        QCOMPARE(*result, expected);
    }
    verifyLines(capture.lines(), linePrefix);
}

void JsonConvertTest::toText_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray(R"("abc")") << QString("abc");
    QTest::newRow("non-ASCII text") << QByteArray(R"("代办服务")") << QString("代办服务");
    QTest::newRow("integer") << QByteArray("-12") << QString("-12");
    // A whole floating number keeps its ".0", so 12.0 and 12 give different texts.
    QTest::newRow("whole floating") << QByteArray("12.0") << QString("12.0");
    QTest::newRow("floating") << QByteArray("199.98") << QString("199.98");
    QTest::newRow("boolean") << QByteArray("false") << QString("false");
    // Objects and lists become compact JSON text: the blanks of the input go, the member order
    // stays.
    QTest::newRow("object keeps order")
        << QByteArray(R"({"b": 1, "a": [true, "x"]})") << QString(R"({"b":1,"a":[true,"x"]})");
    QTest::newRow("list") << QByteArray(R"([1, "中"])") << QString(R"([1,"中"])");
}

void JsonConvertTest::toText() {
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    ConsoleLineCapture capture;
    // Comparing optionals checks in one step that there is a value and that it is the right one.
    QCOMPARE(jsonConvert().convert<QString>(json(input)), std::optional(expected));
    verifyLines(capture.lines(), {});
}

void JsonConvertTest::toDateTime_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QDateTime>("expected");
    const QDate may1(2024, 5, 1);
    // A default QDateTime is invalid and marks the rows that must not convert.
    const QDateTime invalid;
    // Without a zone in the text the time is taken as local time, in all the forms of this row and
    // the next three.
    QTest::newRow("blank for T") << QByteArray(R"("2024-05-01 08:30:00")")
                                 << QDateTime(may1, QTime(8, 30), Qt::LocalTime);
    QTest::newRow("T") << QByteArray(R"("2024-05-01T08:30:00")")
                       << QDateTime(may1, QTime(8, 30), Qt::LocalTime);
    QTest::newRow("date only") << QByteArray(R"("2024-05-01")")
                               << QDateTime(may1, QTime(0, 0), Qt::LocalTime);
    QTest::newRow("basic format") << QByteArray(R"("20240501T0830")")
                                  << QDateTime(may1, QTime(8, 30), Qt::LocalTime);
    QTest::newRow("UTC") << QByteArray(R"("2024-05-01T08:30:00Z")")
                         << QDateTime(may1, QTime(8, 30), Qt::UTC);
    // An offset is converted to UTC: 08:30 at +08:00 is 00:30 UTC, and the fraction .25 becomes
    // 250 milliseconds.
    QTest::newRow("offset and fraction") << QByteArray(R"("2024-05-01T08:30:00.25+08:00")")
                                         << QDateTime(may1, QTime(0, 30, 0, 250), Qt::UTC);
    QTest::newRow("US date") << QByteArray(R"("05/01/2024")") << invalid;
    // February 2024 has 29 days. The date is refused and not rolled over into March.
    QTest::newRow("no such day") << QByteArray(R"("2024-02-30")") << invalid;
    QTest::newRow("hour 25") << QByteArray(R"("2024-05-01 25:00")") << invalid;
    // A number is not read as a timestamp, whatever its size.
    QTest::newRow("number") << QByteArray("1714550000") << invalid;
}

void JsonConvertTest::toDateTime() {
    QFETCH(QByteArray, input);
    QFETCH(QDateTime, expected);
    ConsoleLineCapture capture;
    const std::optional<QDateTime> result = jsonConvert().convert<QDateTime>(json(input));
    QCOMPARE(result.has_value(), expected.isValid());
    if (result) {
        QCOMPARE(*result, expected);
        // Two QDateTime values are equal when they name the same instant, even in different zones,
        // so the kind of time must be checked separately.
        QCOMPARE(result->timeSpec(), expected.timeSpec());
        verifyLines(capture.lines(), {});
    } else {
        // Unlike the integer conversion, each refused date prints a line.
        verifyLines(capture.lines(), "asT<DateTime> ");
    }
}

void JsonConvertTest::untypedValueIsKeptAsItCame() {
    const Json value = json(R"({"z": [1, null, {"y": "2"}], "a": 1.5})");
    QCOMPARE(jsonConvert().convert<Json>(value), std::optional(value));
    // The texts are compared too, to show that "z" still comes before "a" and 1.5 is unchanged.
    QCOMPARE(agent::dumpJson(*jsonConvert().convert<Json>(value)), agent::dumpJson(value));
    // A null on its own is no value even for the untyped target, while the null inside the list
    // above is kept.
    QVERIFY(!jsonConvert().convert<Json>(Json()).has_value());
}

void JsonConvertTest::asTThrowsWhereConvertPrintsTheLine() {
    // These inputs print a line through convert. Through asT the same fault reaches the caller as
    // an exception, so use asT where the caller wants to handle it.
    QVERIFY_THROWS_EXCEPTION(agent::DecodeError, jsonConvert().asT<double>(Json("abc")));
    QVERIFY_THROWS_EXCEPTION(agent::DecodeError, jsonConvert().asT<QDateTime>(Json("05/01/2024")));
    // No number at all is not a fault of the value, only its absence.
    QVERIFY(!jsonConvert().asT<qint64>(Json("x")).has_value());
}

void JsonConvertTest::unregisteredEntityIsUnimplemented() {
    ConsoleLineCapture capture;
    // The type is refused before its content matters: the object would fit, but the type is not in
    // the registry.
    QVERIFY(!jsonConvert().convert<UnregisteredEntity>(json(R"({"id": "1"})")).has_value());
    // No origin was passed, so the line ends after the stack trace note, without the "at" and
    // field name seen for nested values.
    QCOMPARE(capture.lines(),
             QStringList{"asT<UnregisteredEntity> UnregisteredEntity unimplemented,you can try "
                         "running the app again (no stack trace)"});
}

void JsonConvertTest::registeredEntityNeedsAnObject() {
    ConsoleLineCapture capture;
    // This is the JSON string "17", not the number and not an object. An entity is not built from
    // a bare id.
    QVERIFY(!jsonConvert().convert<agent::IdWrapperEntity>(Json("17")).has_value());
    // Just the start of the line is checked, so what it says about the value it got is left open
    // here.
    verifyLines(capture.lines(), "asT<IdWrapperEntity> IdWrapperEntity needs a JSON object");

    const auto entity = jsonConvert().convert<agent::IdWrapperEntity>(json(R"({"id": 17})"));
    QVERIFY(entity.has_value());
    QCOMPARE(entity->id.value(), QString("17"));
}

void JsonConvertTest::repeatedLinesAreThrottled() {
    constexpr int kRepeats = 40;
    ConsoleLineCapture capture;
    for (int i = 0; i < kRepeats; ++i) {
        // Forty identical failures in a row must each still give no value; throttling affects the
        // printing and nothing else.
        QVERIFY(!jsonConvert().convert<double>(Json("abc")).has_value());
    }
    // A different line ends the burst and reports what was held back.
    QVERIFY(!jsonConvert().convert<QDateTime>(Json("x")).has_value());

    int printed = 0;
    int suppressed = 0;
    // The summary line carries the number of lines held back, which the group captures. Being
    // static, the expression is built once.
    static const QRegularExpression summary(R"(^\(previous line repeated (\d+) more times\)$)");
    for (const QString& line : capture.lines()) {
        if (const auto match = summary.match(line); match.hasMatch()) {
            suppressed += match.captured(1).toInt();
        } else if (line.startsWith("asT<double> ")) {
            ++printed;
        }
    }
    // Each failure must be accounted for, either printed or counted in a summary: 3 printed and 37
    // held back would pass. How many come through is not fixed, so that limit can change without
    // changing this test.
    QCOMPARE(printed + suppressed, kRepeats);
    // The date line comes last, so the summary of the burst was printed before the line that ended
    // it.
    QVERIFY(capture.lines().last().startsWith("asT<DateTime> "));
    // Together with the next check this proves that throttling took place; the sum alone would
    // also hold if all 40 lines had been printed.
    QVERIFY2(printed < kRepeats, qPrintable(capture.lines().join('\n')));
    QVERIFY(suppressed > 0);
}

AGENT_TEST_MAIN(JsonConvertTest, Core)
#include "json_convert_test.moc"
