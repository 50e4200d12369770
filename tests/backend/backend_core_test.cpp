// The secure envelope's server side and what the request log keeps, in
// process.
#include <QtTest>

#include "backend_client.h"
#include "crypto_core.h"
#include "features/logcat/redaction.h"
#include "security/secure_envelope.h"
#include "support/time_text.h"
#include "test_main.h"

using Refusal = agent_backend::SecureEnvelope::Refusal;
// Refusal and Json both serve as column types in securedRequestIsRefused_data, which needs them
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(Json)

namespace {

// A fixed clock in milliseconds, handed to wrap, open and sealRequest alike, so ages are exact
// whatever the machine's time: kNow - 299'000 is 299 s old, inside the envelopes' 300 s window.
constexpr std::int64_t kNow = 1'717'000'000'000;

}  // namespace

// QtTest runs the private slots in declaration order. A slot ending in _data fills the table for
// its namesake without the suffix, which then runs once per row and reads the cells with QFETCH.
class BackendCoreTest : public QObject {
    Q_OBJECT

  private slots:
    void wrappedResultOpensOnTheConsoleSide();
    void securedRequestIsOpened();
    void securedRequestIsRefused_data();
    void securedRequestIsRefused();
    void storedBodies_data();
    void storedBodies();
    void longBodiesAreCutOnCharacterBoundaries();
    void localTimeTexts_data();
    void localTimeTexts();
};

// Decrypts data and recomputes both hashes by hand, so a changed formula fails here even if wrap
// and open still agree with each other.
void BackendCoreTest::wrappedResultOpensOnTheConsoleSide() {
    const agent_backend::SecureEnvelope envelope("AgS", std::chrono::seconds(300));
    const std::string key = newSharedKey();
    const Json payload = Json::array({Json{{"name", "协和医院"}, {"id", "1"}}});
    const Json wrapped = envelope.wrap(payload, key, kNow);

    // Order matters in this comparison: byte order would put signWrap before signature ('W' sorts
    // before 'a'), so the expected list matches only if the object keeps its fields in insertion
    // order.
    std::vector<std::string> keys;
    for (auto it = wrapped.begin(); it != wrapped.end(); ++it) keys.push_back(it.key());
    QCOMPARE(keys, std::vector<std::string>({"data", "signature", "signWrap", "timestamp"}));
    QCOMPARE(wrapped["timestamp"].get<std::int64_t>(), kNow);
    const std::string data = wrapped["data"];
    const std::string plain = agent_crypto::aesGcmDecrypt(data, key);
    QCOMPARE(plain, payload.dump());
    const std::string ts = std::to_string(kNow);
    // The two hashes cover different texts with the same tail: signature the decrypted payload,
    // signWrap the encrypted data as sent. With kNow the tail is -1717000000000AgS, with no
    // separator after the timestamp.
    QCOMPARE(wrapped["signature"].get<std::string>(),
             agent_crypto::sha256Hex(plain + "-" + ts + "AgS"));
    QCOMPARE(wrapped["signWrap"].get<std::string>(),
             agent_crypto::sha256Hex(data + "-" + ts + "AgS"));
}

void BackendCoreTest::securedRequestIsOpened() {
    const agent_backend::SecureEnvelope envelope("AgS", std::chrono::seconds(300));
    const std::string key = newSharedKey();
    const Json payload{{"title", "通知"}, {"enable", true}};
    const auto opened = envelope.open(sealRequest(payload, key, kNow - 299'000), key, kNow);
    QVERIFY(opened.payload);
    QCOMPARE(opened.payload->dump(), payload.dump());
}

void BackendCoreTest::securedRequestIsRefused_data() {
    // How the test spoils a correct request made with the session's key.
    QTest::addColumn<Json>("change");
    QTest::addColumn<bool>("otherKey");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("timestamp 5 minutes and 1 s old")
        << Json{{"age", 301'000}} << false << Refusal::Stale;
    QTest::newRow("timestamp 5 minutes and 1 s ahead")
        << Json{{"age", -301'000}} << false << Refusal::Stale;
    // BadSignature rather than Undecryptable: signWrap covers the encrypted text, so the mismatch
    // has to be reported before decryption is tried.
    QTest::newRow("one character of data altered")
        << Json{{"alter", "data"}} << false << Refusal::BadSignature;
    QTest::newRow("signature altered")
        << Json{{"alter", "signature"}} << false << Refusal::BadSignature;
    QTest::newRow("signWrap altered")
        << Json{{"alter", "signWrap"}} << false << Refusal::BadSignature;
    // The hashes take no key, so signWrap still matches here and the wrong key first shows when
    // data is decrypted.
    QTest::newRow("another session's key") << Json::object() << true << Refusal::Undecryptable;
    QTest::newRow("data missing") << Json{{"drop", "data"}} << false << Refusal::Malformed;
    QTest::newRow("timestamp as text")
        << Json{{"textTimestamp", true}} << false << Refusal::Malformed;
}

void BackendCoreTest::securedRequestIsRefused() {
    QFETCH(Json, change);
    QFETCH(bool, otherKey);
    QFETCH(Refusal, refusal);
    const agent_backend::SecureEnvelope envelope("AgS", std::chrono::seconds(300));
    const std::string key = newSharedKey();
    // A positive age puts the timestamp in the past, a negative one in the future; rows without an
    // age get kNow itself.
    Json request = sealRequest(Json{{"id", "1"}}, key, kNow - change.value("age", 0));
    if (change.contains("alter")) {
        std::string& text = request[change["alter"].get<std::string>()].get_ref<std::string&>();
        // Swaps the middle character for one sure to differ: 'A' becomes 'B', anything else
        // becomes 'A'. The length stays the same.
        text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    }
    if (change.contains("drop")) request.erase(change["drop"].get<std::string>());
    if (change.contains("textTimestamp")) request["timestamp"] = std::to_string(kNow);

    const auto opened = envelope.open(request, otherKey ? newSharedKey() : key, kNow);
    QVERIFY(!opened.payload);
    QCOMPARE(opened.refusal, refusal);
}

void BackendCoreTest::storedBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("stored");
    QTest::newRow("login") << QByteArray(R"({"account":"a","password":"p1","accessKey":"k"})")
                           << "application/json"
                           << R"({"account":"a","password":"[redacted]","accessKey":"k"})";
    QTest::newRow("activation") << QByteArray(R"({"initialPassword":"p1","newPassword":"p2"})")
                                << "application/json"
                                << R"({"initialPassword":"[redacted]","newPassword":"[redacted]"})";
    QTest::newRow("pairing") << QByteArray(R"({"origin":"c","newSecret":"s"})")
                             << "application/json"
                             << R"({"origin":"[redacted]","newSecret":"[redacted]"})";
    QTest::newRow("login answer")
        << QByteArray(R"({"code":200,"result":{"token":"t","diff":"d","accessKey":"k"}})")
        << "application/json; charset=utf-8"
        << R"({"code":200,"result":{"token":"[redacted]","diff":"[redacted]","accessKey":"k"}})";
    QTest::newRow("secured answer")
        << QByteArray(R"({"result":{"data":"x","signature":"y","signWrap":"z","timestamp":1}})")
        << "application/json"
        << R"({"result":{"data":"[redacted]","signature":"[redacted]","signWrap":"[redacted]","timestamp":1}})";
    // Redaction has to descend through arrays and objects and match the field name whatever its
    // case.
    QTest::newRow("nested password")
        << QByteArray(R"([{"user":{"Password":"p"}}])") << "application/json"
        << R"([{"user":{"Password":"[redacted]"}}])";
    // The closing brace is missing, so no field can be found to redact; the 16 bytes are replaced
    // by their count.
    QTest::newRow("malformed JSON keeps nothing")
        << QByteArray(R"({"password":"p1")") << "application/json"
        << "[malformed JSON, 16 bytes]";
    // 22 bytes before the filler, 307200 of filler and 2 after it make 307224, the number the
    // summary must show. The password goes with the rest of the text.
    const QByteArray large = R"({"password":"p1","x":")" + QByteArray(300 * 1024, 'a') + R"("})";
    QTest::newRow("large JSON is summarised")
        << large << "application/json"
        << QStringLiteral("[application/json, %1 bytes]").arg(large.size());
    QTest::newRow("other content is summarised") << QByteArray("password=p1") << "text/plain"
                                                 << "[text/plain, 11 bytes]";
}

void BackendCoreTest::storedBodies() {
    QFETCH(QByteArray, body);
    QFETCH(QString, contentType);
    QFETCH(QString, stored);
    QCOMPARE(QString::fromStdString(
                 agent_backend::storedBody(body.toStdString(), contentType.toStdString())),
             stored);
}

void BackendCoreTest::longBodiesAreCutOnCharacterBoundaries() {
    std::string chinese;
    for (int i = 0; i < 2000; ++i) chinese += "医";  // 3 bytes each
    const Json body{{"introduction", chinese}};
    const std::string stored = agent_backend::storedBody(body.dump(), "application/json");
    // The dumped body is 6019 bytes, 6000 of them the Chinese text. The limit applies to the
    // result with its ellipsis included.
    QVERIFY(stored.size() <= agent_backend::kStoredContentLimit);
    QVERIFY(stored.ends_with("…"));
    // QString replaces a broken UTF-8 sequence with U+FFFD, so a character cut in half would come
    // back as different bytes.
    QVERIFY(QString::fromStdString(stored).toStdString() == stored);  // still valid UTF-8
}

void BackendCoreTest::localTimeTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("day start") << "2024-03-05 00:00:00" << true;
    QTest::newRow("day end") << "2024-03-12 23:59:59" << true;
    QTest::newRow("leap day") << "2024-02-29 12:00:00" << true;
    QTest::newRow("no such day") << "2023-02-29 12:00:00" << false;
    QTest::newRow("hour 24") << "2024-03-05 24:00:00" << false;
    QTest::newRow("short month") << "2024-3-05 00:00:00" << false;
    QTest::newRow("ISO separator") << "2024-03-05T00:00:00" << false;
    QTest::newRow("trailing text") << "2024-03-05 00:00:00Z" << false;
}

void BackendCoreTest::localTimeTexts() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto ms = agent_backend::parseLocalTime(text.toStdString());
    QCOMPARE(ms.has_value(), valid);
    if (valid) {
        // Qt reads the text in the machine's own time zone, so the expected value moves with the
        // zone the test runs in.
        const QDateTime expected = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
        QCOMPARE(*ms, expected.toMSecsSinceEpoch());
        // Formatting adds milliseconds, so the result is longer than the text that was parsed.
        QCOMPARE(QString::fromStdString(agent_backend::formatLocalTime(*ms)), text + ".000");
    }
}

AGENT_TEST_MAIN(BackendCoreTest, Core)
#include "backend_core_test.moc"
