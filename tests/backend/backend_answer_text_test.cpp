// The answer's text, in process: the JSON writer writes what the JSON
// library writes, a sealed answer's text is the dumped envelope, and what the
// request log keeps of it is what it would keep reading it.
#include <QtTest>
#include <limits>

#include "backend_client.h"
#include "crypto_core.h"
#include "features/logcat/redaction.h"
#include "http/envelope.h"
#include "security/secure_envelope.h"
#include "test_main.h"

// Lets Qt's meta-type system hold a Json, which addColumn<Json> and QFETCH need to carry it from a
// row to the test.
Q_DECLARE_METATYPE(Json)

namespace {

constexpr std::int64_t kNow = 1'717'000'000'000;

// Wraps the bytes as a JSON string without parsing them, so text that is not UTF-8 stays as it is
// until it is dumped.
Json text(std::string bytes) {
    return Json(std::move(bytes));
}

}  // namespace

// QtTest runs a slot ending in _data first and then the test of the same name once for each row it
// added.
class BackendAnswerTextTest : public QObject {
    Q_OBJECT

  private slots:
    void dumpWritesWhatTheJsonLibraryWrites_data();
    void dumpWritesWhatTheJsonLibraryWrites();
    void sealedAnswerTextIsTheDumpedEnvelope_data();
    void sealedAnswerTextIsTheDumpedEnvelope();
};

void BackendAnswerTextTest::dumpWritesWhatTheJsonLibraryWrites_data() {
    QTest::addColumn<Json>("value");
    QTest::newRow("scalars") << Json::array(
        {nullptr, true, false, 0, -1, 42u, "", Json::object(), Json::array()});
    // The unsigned maximum is past the signed range, so a writer that went through int64 would get
    // it wrong.
    QTest::newRow("integer limits") << Json::array({std::numeric_limits<std::int64_t>::min(),
                                                    std::numeric_limits<std::int64_t>::max(),
                                                    std::numeric_limits<std::uint64_t>::max()});
    // JSON has no NaN, and the library writes null for it; the negative zero has to keep its sign.
    QTest::newRow("floats") << Json::array(
        {0.1, -0.0, 1e300, 123456789.125, 2.5e-8, std::numeric_limits<double>::quiet_NaN()});
    QTest::newRow("escapes") << text("q\"b\\s/\b\f\n\r\t");
    // The length is given because the text holds a zero byte: built from the pointer alone, it
    // would end after three bytes instead of seven.
    QTest::newRow("control characters") << text(std::string("\x01\x1f\x7f\0end", 7));
    QTest::newRow("Chinese and four-byte characters")
        << Json{{"名称", "仁和医院 主院区"}, {"emoji", "\xF0\x9F\x98\x80"}};
    QTest::newRow("keys escaped, in their order")
        << Json{{"z\"", 1}, {"a\n", 2}, {"m", {{"k", 3}}}};
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    QTest::newRow("lone continuation byte") << Json::array({"ok", text("a\x80"
                                                                       "b")});
    QTest::newRow("overlong form") << text("\xC0\x80");
    QTest::newRow("surrogate") << Json{{"k", text("\xED\xA0\x80")}};
    QTest::newRow("past U+10FFFF") << text("\xF4\x90\x80\x80");
    // E5 8C are the first two of the three bytes of 医, so the text ends inside a character.
    QTest::newRow("sequence cut at the end") << text("医\xE5\x8C");
    QTest::newRow("key that is not UTF-8") << Json{{std::string("k\xFF"), 1}};
}

void BackendAnswerTextTest::dumpWritesWhatTheJsonLibraryWrites() {
    QFETCH(Json, value);
    // With the replace handler the library writes U+FFFD for bytes that are not UTF-8, where its
    // default would throw; dumpJson has to match that too.
    QCOMPARE(agent_backend::dumpJson(value),
             value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void BackendAnswerTextTest::sealedAnswerTextIsTheDumpedEnvelope_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("payloadBytes");
    QTest::newRow("a list") << 200 << QByteArray("操作成功") << 4000;
    QTest::newRow("a message that needs escaping") << 201 << QByteArray("a\"b\n\x01") << 10;
    QTest::newRow("a message that is not UTF-8") << 200 << QByteArray("bad \xFF") << 10;
    // Beyond what the log reads: it keeps a summary of such answers.
    QTest::newRow("too large for the log") << 200 << QByteArray("操作成功") << 300 * 1024;
}

void BackendAnswerTextTest::sealedAnswerTextIsTheDumpedEnvelope() {
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QFETCH(int, payloadBytes);
    const agent_backend::SecureEnvelope envelope("AgS", std::chrono::seconds(300));
    const std::string key = newSharedKey();
    const Json payload = Json::array({Json{{"introduction", std::string(payloadBytes, 'x')}}});
    const auto sealed = envelope.seal(payload, key, kNow);
    // The sealing time is kNow and the answer's own is kNow + 1, so mixing up the two timestamps
    // would show in the comparison below.
    const std::string answer = agent_backend::envelopeTextAround(code, message.toStdString(), true,
                                                                 sealed.text(), kNow + 1);

    const Json result{{"data", sealed.data},
                      {"signature", sealed.signature},
                      {"signWrap", sealed.signWrap},
                      {"timestamp", kNow}};
    QCOMPARE(answer, agent_backend::dumpJson(agent_backend::makeEnvelope(
                         code, message.toStdString(), true, result, kNow + 1)));
    QCOMPARE(agent_crypto::aesGcmDecrypt(sealed.data, key), payload.dump());
    // The log's text is reached in two ways: storedBody reads the whole answer, while
    // storedSealedAnswer gets only the code, message, times and size. Both must give the same
    // text.
    const std::string read = agent_backend::storedBody(answer, agent_backend::kJsonContentType);
    const auto told = agent_backend::storedSealedAnswer(code, message.toStdString(), kNow, kNow + 1,
                                                        answer.size());
    if (answer.size() > agent_backend::kLargestParsedBody) {
        QVERIFY(!told);
    } else {
        QVERIFY(told);
        QCOMPARE(*told, read);
        // The log's text must not carry the encrypted data itself.
        QVERIFY(told->find(sealed.data) == std::string::npos);
    }
}

AGENT_TEST_MAIN(BackendAnswerTextTest, None)
#include "backend_answer_text_test.moc"
