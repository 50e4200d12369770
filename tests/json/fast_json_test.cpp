// The fast parser agrees with parseJson on every text it accepts and
// refuses the rest (parseJson then decides), and lists read through it give
// the same records and the same reports as lists read from JSON values.
#include "json/fast_json.h"

#include <QTest>

#include "entity/hospital_response_entity.h"
#include "entity/upload_respond_entity.h"
#include "json/lazy_json.h"
#include "network/result_kind.h"
#include "page/complete_entity.h"
#include "test_main.h"

using agent::FastJsonDocument;
using agent::Json;
using agent::LazyJson;

namespace {

constexpr char kOpen = 0x5b;   // [
constexpr char kClose = 0x5d;  // ]

// Arrays inside arrays, `depth` levels deep.
std::string nested(int depth) {
    // Parentheses matter here: braces would pick the initializer-list constructor and build a
    // two-character string instead of a run. A depth of 2 gives "[[]]". The depth must not be
    // negative, as the cast would turn it into a huge count.
    const auto count = static_cast<std::size_t>(depth);
    return std::string(count, kOpen) + std::string(count, kClose);
}

// Keeps each reported record as one "record: reason" line, so that two runs can be compared as
// plain vectors. The callback holds a pointer to this object, which therefore has to stay in place
// for as long as the callback may run.
struct Dropped {
    std::vector<std::string> lines;
    agent::DroppedRecord callback() {
        return [this](const std::string& record, const std::string& reason) {
            lines.push_back(record + ": " + reason);
        };
    }
};

}  // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the table, and its namesake runs once
// for each row.
class FastJsonTest : public QObject {
    Q_OBJECT

  private slots:
    void agreesWithTheParser_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("minus zero") << QByteArray("-0");
        QTest::newRow("minus zero float") << QByteArray("-0.0");
        QTest::newRow("exponent") << QByteArray("1E2");
        QTest::newRow("underflow") << QByteArray("1e-400");
        QTest::newRow("overflow") << QByteArray("1e400");
        // 2^64 - 1, the last value an unsigned 64-bit integer holds; the next row is 2^64 itself,
        // and the one after it is -2^63.
        QTest::newRow("largest unsigned") << QByteArray("18446744073709551615");
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616");
        QTest::newRow("smallest integer") << QByteArray("-9223372036854775808");
        QTest::newRow("repeated key") << QByteArray(R"({"a":1,"b":2,"a":3})");
        // Not a raw string: moc misreads escaped quotes inside one.
        QTest::newRow("escapes") << QByteArray(
            "[\"\\u0000x\",\"\\ud83d\\ude00\",\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]");
        QTest::newRow("lone surrogate") << QByteArray(R"("\ud800")");
        QTest::newRow("invalid UTF-8") << QByteArray("\"\xff\"");
        QTest::newRow("Chinese") << QByteArray(R"({"名称":"协和医院"})");
        QTest::newRow("empty containers") << QByteArray(R"({"a":[],"b":{}})");
        QTest::newRow("trailing text") << QByteArray("5 x");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("blanks") << QByteArray(" \n[ true , false , null ]\t");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("64 levels") << QByteArray::fromStdString(nested(agent::kMaxJsonDepth));
        // Large enough for the parser's buffers to ask for huge pages.
        QTest::newRow("large") << QByteArray::fromStdString(
            agent::dumpJson(Json::array({std::string(5 << 20, 'x'), 1, "尾"})));
        QTest::newRow("65 levels") << QByteArray::fromStdString(nested(agent::kMaxJsonDepth + 1));
    }

    void agreesWithTheParser() {
        QFETCH(QByteArray, text);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        std::optional<Json> parsed;
        // A DecodeError is an expected outcome and leaves `parsed` empty; any other exception is
        // not caught here.
        try {
            parsed = agent::parseJson(view);
        } catch (const agent::DecodeError&) {
        }
        const auto document = FastJsonDocument::parse(view);
        if (!parsed) {
            QVERIFY2(!document, "the fast parser accepted what parseJson refuses");
            return;
        }
        if (!document) return;  // refused: parseJson decides, as just seen
        const Json fast = document->root().toJson();
        QVERIFY(fast == *parsed);
        // Equal values may still be written differently: -0.0 equals 0.0 as a double. Comparing
        // the dumped texts catches such a difference.
        QCOMPARE(agent::toQString(agent::dumpJson(fast)),
                 agent::toQString(agent::dumpJson(*parsed)));

        // Read where it lies, whatever the bytes past its end hold: the
        // parser reads ahead there but never takes them for the text's own.
        for (const char junk : {'"', '1', '\\', ']', 'e', '\0'}) {
            const auto room = qsizetype(FastJsonDocument::kReadAhead);
            QByteArray buffer;
            buffer.reserve(text.size() + room);
            // The junk is written behind the text and then cut off again. Truncating lowers the
            // size but keeps the reserved memory, so the kReadAhead bytes past the end stay
            // allocated for the parser to read.
            buffer.append(text).append(QByteArray(room, junk));
            buffer.truncate(text.size());
            const QByteArray row = "bytes past the end: " + QByteArray(1, junk).toHex();
            const auto inPlace = FastJsonDocument::parseBuffer(buffer);
            // Unlike above, a refusal fails here: parse has already accepted the same text, so
            // only the bytes past the end could have changed the answer.
            QVERIFY2(inPlace, row.constData());
            QVERIFY2(inPlace->root().toJson() == *parsed, row.constData());
        }
    }

    // The table test lets the fast parser refuse what parseJson accepts, so a limit set too low
    // would pass there unnoticed. Here the deepest allowed text has to be accepted and one level
    // more refused.
    void nestingLimitIsTheParsersOwn() {
        QVERIFY(FastJsonDocument::parse(nested(agent::kMaxJsonDepth)));
        QVERIFY(!FastJsonDocument::parse(nested(agent::kMaxJsonDepth + 1)));
    }

    void listsReadInPlaceMatchListsReadFromValues() {
        // Complete, incomplete, wrongly typed and non-record elements.
        const std::string text = R"([
            {"eTag": "a", "fileName": "a.png", "success": true},
            {"eTag": "b", "success": "1"},
            {"eTag": 7, "fileName": 8, "success": 1, "extra": [1, 2]},
            "not a record",
            null,
            {"eTag": "c", "fileName": "c.png", "success": false, "eTag": "d"}
        ])";
        LazyJson fast(FastJsonDocument::parse(text));
        // Makes sure the fast parser took the text; otherwise the comparison below would not
        // exercise reading in place.
        QVERIFY(fast.view().present());
        const LazyJson slow(agent::parseJson(text));

        Dropped fastDropped;
        Dropped slowDropped;
        const auto fromFast =
            agent::readCompleteList<agent::UploadRespondEntity>(fast, fastDropped.callback());
        const auto fromSlow =
            agent::readCompleteList<agent::UploadRespondEntity>(slow, slowDropped.callback());
        QCOMPARE(fromFast, fromSlow);
        // Fixed counts keep two equally wrong lists from passing as equal: the six elements come
        // out as three records and three reports.
        QCOMPARE(fromFast.size(), 3);
        // The last element names eTag twice, "c" and then "d"; the later one wins.
        QCOMPARE(*fromFast.last().eTag, QString("d"));
        QVERIFY(fastDropped.lines == slowDropped.lines);
        QCOMPARE(fastDropped.lines.size(), std::size_t(3));
        // Reading the list built no JSON value.
        QVERIFY(fast.view().present());
        // Asks for the value itself, so it has to come after the check that none was built.
        QVERIFY(*fast == *slow);
    }

    void lazyResultsKnowTheirKind_data() {
        QTest::addColumn<QByteArray>("text");
        // The kind travels through the table as an int and is cast back to ResultKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        using agent::ResultKind;
        QTest::newRow("list as list") << QByteArray("[1]") << int(ResultKind::List) << true;
        QTest::newRow("object as list") << QByteArray("{}") << int(ResultKind::List) << false;
        // null passes for a list although it is not one; the kind check lets it through.
        QTest::newRow("null as list") << QByteArray("null") << int(ResultKind::List) << true;
        QTest::newRow("unsigned as integer") << QByteArray("7") << int(ResultKind::Integer) << true;
        QTest::newRow("negative as number") << QByteArray("-7") << int(ResultKind::Number) << true;
        QTest::newRow("float as integer") << QByteArray("7.5") << int(ResultKind::Integer) << false;
        QTest::newRow("text as boolean")
            << QByteArray("\"x\"") << int(ResultKind::Boolean) << false;
        QTest::newRow("anything as any") << QByteArray("false") << int(ResultKind::Any) << true;
    }

    void lazyResultsKnowTheirKind() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        const LazyJson lazy(FastJsonDocument::parse(text.toStdString()));
        const auto resultKind = static_cast<agent::ResultKind>(kind);
        QCOMPARE(agent::isKindOrNull(lazy, resultKind), accepted);
        // The same question put to a parsed value must get the same answer as the lazy one.
        QCOMPARE(agent::isKindOrNull(agent::parseJson(text.toStdString()), resultKind), accepted);
        // Comes after the kind check to show that answering it did not use up the view by building
        // a value.
        QVERIFY(lazy.view().present());
    }

    // A lone object is an error and is not read as a list of one record, while null reads as an
    // empty list without throwing.
    void aRecordListIsNotABareValue() {
        const LazyJson object(FastJsonDocument::parse(R"({"id": "1"})"));
        QVERIFY_THROWS_EXCEPTION(agent::DecodeError,
                                 agent::readCompleteList<agent::HospitalResponseEntity>(object));
        QVERIFY(agent::readCompleteList<agent::HospitalResponseEntity>(
                    LazyJson(FastJsonDocument::parse("null")))
                    .isEmpty());
    }
};

AGENT_TEST_MAIN(FastJsonTest, Core)
#include "fast_json_test.moc"
