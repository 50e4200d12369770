// The secure envelope: secured results through a real secured operation
// (logcat), the signature checks before decryption, a lost shared key on
// either side, and the request envelope.
#include <QDateTime>
#include <QTest>

#include "agent_security/agent_security.h"
#include "entity/logcat_respond_entity.h"
#include "entity/secret_respond_entity.h"
#include "envelope.h"
#include "json/fast_json.h"
#include "network/authed_http_client.h"
#include "network/request_secret.h"
#include "network/secret_hash.h"
#include "network/secret_validation.h"
#include "network_fixture.h"
#include "page/complete_entity.h"
#include "route_config.h"
#include "test_main.h"

using namespace agent;

namespace {

// Seals payloads the way the back end does and checks that the console opens the intact ones and
// refuses the altered ones. A sealed result holds encrypted data, a hash over the ciphertext
// (signWrap), a hash over the plaintext (signature) and the timestamp that enters both. Opening
// goes in that order: signWrap, decryption, signature, then the payload's kind. A failed check
// gives a busy response, while a result of the wrong shape or kind gives an error. Some tests send
// a real logcat request, others call the validation, hashing and sealing functions directly. They
// share one key, which must be stored by signing in before the console can open or seal anything.
const QString kLogcatPath = QStringLiteral("/manager/logcat");
const QString kLogoutPath = QStringLiteral("/manager/logout");

// The first entry contains Chinese text, which tests the UTF-8 path and also serves as the content
// that must not turn up in the log. The second has an empty text.
const Json kEntries = Json::array({
    {{"status", 200}, {"requestUrl", "/manager/hospital/"}, {"requestContent", "机密-甲"}},
    {{"status", 401}, {"requestUrl", "/manager/goods/"}, {"requestContent", ""}},
});

// Changes one character of the ciphertext text, keeping it Base64.
Json withAlteredData(Json result) {
    // The parameter is a copy, so the caller's valid result stays intact for other rows.
    std::string data = result["data"].get<std::string>();
    // An A becomes B and anything else becomes A, so the character is certain to change while the
    // length stays the same. The hashes are left as they were and no longer fit.
    data[data.size() / 2] = data[data.size() / 2] == 'A' ? 'B' : 'A';
    result["data"] = data;
    return result;
}

// An independent statement of the hash rule: the text, a dash, the timestamp in decimal and the
// suffix are joined and hashed. For the text "abc" and timestamp 5 the input begins "abc-5".
QString hashOf(const QString& text, qint64 timestamp) {
    return security::sha256(text + "-" + QString::number(timestamp) + "AgS");
}

}  // namespace

// Each test starts without a session. Those that go through the back end or seal a request sign in
// themselves, or store a token without a key to bring about the lost-key cases.
class SecureEnvelopeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() { fixture.reset(); }

    // The message column tells how far a row gets: "ok" for an opened payload, the busy text for a
    // failed check, and empty for an error, where it is not compared.
    void securedResults_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endsWithError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasResult");

        const Json valid = securedResult(kEntries, key);
        const QString otherKey = NetworkFixture::newKey();
        Json badSignature = valid;
        // The right length but the wrong digits. signWrap is untouched and still fits, so this row
        // gets past the first check and fails at the signature.
        badSignature["signature"] = std::string(64, '0');
        Json shortSignWrap = valid;
        // A hash one digit short must not match merely because the 63 digits that are left agree.
        shortSignWrap["signWrap"] = valid["signWrap"].get<std::string>().substr(0, 63);
        Json withoutSignWrap = valid;
        withoutSignWrap.erase("signWrap");

        QTest::newRow("valid") << okEnvelope(valid, "ok") << false << "ok" << true;
        // A null result is not sealed, so there is nothing to open and the response goes through
        // with its own message.
        QTest::newRow("null result is plain")
            << okEnvelope(nullptr, "无") << false << "无" << false;
        QTest::newRow("one character of data altered")
            << okEnvelope(withAlteredData(valid)) << false << "系统繁忙" << false;
        // signWrap covers the ciphertext and involves no key, so it fits here. The failure comes
        // later, when the stored key does not open the data.
        QTest::newRow("encrypted under another key")
            << okEnvelope(securedResult(kEntries, otherKey)) << false << "系统繁忙" << false;
        QTest::newRow("signature of other content")
            << okEnvelope(badSignature) << false << "系统繁忙" << false;
        QTest::newRow("signWrap one digit short")
            << okEnvelope(shortSignWrap) << false << "系统繁忙" << false;
        // From here on the rows end in an error: the result lacks the shape of a sealed one, or it
        // opens correctly but its content is not a list that can be read.
        QTest::newRow("result not an object") << okEnvelope("ciphertext") << true << "" << false;
        QTest::newRow("result without signWrap")
            << okEnvelope(withoutSignWrap) << true << "" << false;
        QTest::newRow("payload of another kind")
            << okEnvelope(securedResult(Json{{"a", 1}}, key)) << true << "" << false;
        QTest::newRow("text payload where a list is expected")
            << okEnvelope(securedResultOfText("plain words", key)) << true << "" << false;
        // 70 levels of lists form valid JSON but exceed the limit of 64 that bodies have. The
        // limit has to hold after decryption too, since the outer body shows the payload as one
        // flat text.
        QTest::newRow("payload nested too deeply")
            << okEnvelope(securedResultOfText(QString(70, '[') + QString(70, ']'), key)) << true
            << "" << false;
    }

    void securedResults() {
        QFETCH(QByteArray, body);
        QFETCH(bool, endsWithError);
        QFETCH(QString, message);
        QFETCH(bool, hasResult);

        fixture.signIn(QStringLiteral("token-s"), key);
        fixture.backend().answer("POST", kLogcatPath, 200, body);
        // Starts after signing in and before the request, so it covers the sending, the opening
        // and any failure message.
        const LogCapture log;
        const auto pending =
            AuthedHttpClient().logcat("2024-03-05 00:00:00", "2024-03-12 23:59:59");
        QVERIFY(settles(pending));

        // A plain body, keys in order.
        const QList<RecordedRequest> requests = fixture.backend().requestsTo(kLogcatPath);
        QCOMPARE(requests.size(), 1);
        // Compared as bytes, so the order of the keys counts. The request goes out in the clear
        // even though its answer is sealed.
        QCOMPARE(requests[0].body,
                 QByteArray(R"({"start":"2024-03-05 00:00:00","end":"2024-03-12 23:59:59"})"));
        QCOMPARE(requests[0].contentType, QStringLiteral("application/json"));

        if (endsWithError) {
            QVERIFY(pending.hasError());
        } else {
            QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
            QCOMPARE(pending.value().message, message);
            QCOMPARE(pending.value().result.has_value(), hasResult);
            if (hasResult) QCOMPARE(jsonText(*pending.value().result), jsonText(kEntries));
        }
        // A result that cannot be verified is no reason to sign out, in contrast to a missing key.
        QVERIFY(!fixture.sessionCleared());
        // Runs for failing rows as well, where a log line quoting the input would be most likely.
        // The key, the token and the decrypted text must all be absent.
        for (const QString& secret : {key, QStringLiteral("token-s"), QStringLiteral("机密-甲")})
            QVERIFY2(!log.contains(secret), qPrintable(log.lines().join('\n')));
    }

    // The fields read in place are the fields the entity's conversion reads,
    // and a result they do not fit plainly goes the conversion's way.
    void sealedFieldsMatchTheEntity_data() {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("sameData");
        // The hashes need not be genuine, because this test compares how fields are read and does
        // not validate them.
        const QByteArray signatures = R"("signature":"ab12","signWrap":"cd34")";
        // Puts raw JSON text together, so a row can hold a timestamp that is a text, a fraction or
        // null without passing through a number type first.
        const auto row = [&](const char* name, const QByteArray& data, const QByteArray& timestamp,
                             bool sameData = true) {
            QTest::newRow(name) << "{\"data\":" + data + "," + signatures +
                                       ",\"timestamp\":" + timestamp + "}"
                                << sameData;
        };
        row("plain", R"("QUJD")", "1714521600000");
        row("timestamp as text", R"("QUJD")", R"("1714521600000")");
        row("timestamp with a fraction", R"("QUJD")", "1714521600000.75");
        row("negative timestamp", R"("QUJD")", "-5");
        // This is 2^53 + 1, which a double cannot hold. Reading it through a double on one route
        // and as an integer on the other would give different timestamps.
        row("timestamp beyond 2^53", R"("QUJD")", "9007199254740993");
        // This is 2^64, one more than an unsigned 64-bit number can hold, so the fast parser gives
        // no document and the loop below has a single form to check.
        row("timestamp beyond 64 bits", R"("QUJD")", "18446744073709551616");
        row("data as a number", "12", "1");
        // Its bytes differ ('?' against UTF-8), and no Base64 decoder takes either.
        row("data outside Latin-1", R"("QU\u4e2dJD")", "1", false);
        row("data missing", "null", "1");
        row("timestamp missing", R"("QUJD")", "null");
    }

    void sealedFieldsMatchTheEntity() {
        QFETCH(QByteArray, result);
        QFETCH(bool, sameData);
        const Json json = parseJson(result.toStdString());
        // Left empty when the entity refuses the result. The entity is the reference here: the
        // rows do not say which outcome is right, they require both routes to agree.
        std::optional<SealedFields> expected;
        try {
            expected = sealedFieldsOf(SecretRespondEntity::fromJson(json));
        } catch (const DecodeError&) {
        }
        // Read in place from the fast-parsed text, and from the JSON value
        // the decoders read where the fast parser refuses the text (numbers
        // beyond 64 bits), which goes the entity's way.
        std::vector<LazyJson> forms{LazyJson(json)};
        // A refused text gives no document, and the form is then left out instead of counting as a
        // failure.
        if (auto document = FastJsonDocument::parse(result.toStdString()))
            forms.emplace_back(std::move(document));
        for (const LazyJson& form : forms) {
            // Asked before the fields are read, so it describes the form as it was handed over.
            const bool inPlace = form.view().present();
            std::optional<SealedFields> fields;
            try {
                fields = sealedFieldsOf(form);
            } catch (const DecodeError&) {
            }
            // Refusal has to agree too: if one route raises a decoding error, so must the other.
            QCOMPARE(fields.has_value(), expected.has_value());
            if (!expected) continue;
            QCOMPARE(fields->timestamp, expected->timestamp);
            QCOMPARE(fields->signature, expected->signature);
            QCOMPARE(fields->signWrap, expected->signWrap);
            // Data must be equal except in one case: read in place with sameData false, where it
            // must differ. For a form built from the JSON value the right side is true whatever
            // the row says.
            QCOMPARE(fields->data == expected->data, !inPlace || sameData);
        }
    }

    // signWrap is checked first, so altered data never reaches decryption.
    void alteredDataIsNeverDecrypted_data() {
        QTest::addColumn<bool>("altered");
        QTest::addColumn<int>("decryptions");
        QTest::newRow("intact data is decrypted once") << false << 1;
        QTest::newRow("altered data is not decrypted") << true << 0;
    }

    void alteredDataIsNeverDecrypted() {
        QFETCH(bool, altered);
        QFETCH(int, decryptions);
        const Json result = securedResult(kEntries, key);
        const auto envelope =
            SecretRespondEntity::fromJson(altered ? withAlteredData(result) : result);
        // The decryption step is passed in as a function, so the test can count its calls instead
        // of inferring them from the result.
        int calls = 0;
        const auto payload = validateSign(envelope, ResultKind::List, [&](const QByteArray& data) {
            ++calls;
            return security::aesDecryptUtf8(data, key.toUtf8());
        });
        QCOMPARE(calls, decryptions);
        // With altered data the payload is empty and the count is 0, so the refusal came from the
        // hash check and not from a decryption that failed.
        QCOMPARE(payload.has_value(), !altered);
    }

    void listPayloadIsReadWithoutBuildingItsJson() {
        const auto envelope = SecretRespondEntity::fromJson(securedResult(kEntries, key));
        const LazyJson payload = validateSign(
            envelope, ResultKind::List,
            [&](const QByteArray& data) { return security::aesDecryptUtf8(data, key.toUtf8()); });
        // A present view means the payload is still held as parsed text. It is checked again after
        // the list has been read, to show that reading the entries did not turn it into a JSON
        // value.
        QVERIFY(payload.view().present());
        const auto entries = readCompleteList<LogcatRespondEntity>(payload);
        QCOMPARE(entries.size(), qsizetype(kEntries.size()));
        QVERIFY(payload.view().present());
        // Asks for the JSON value last, after both checks of the view, so that it cannot influence
        // them.
        QCOMPARE(jsonText(*payload), jsonText(kEntries));
    }

    // A text that is not JSON is a valid payload when text is expected. It is returned as a JSON
    // string, and the log notes the failed parse without quoting the text.
    void textPayloadIsLoggedWithoutItsContent() {
        const QString plaintext = QStringLiteral("秘密 not json");
        const auto envelope = SecretRespondEntity::fromJson(securedResultOfText(plaintext, key));
        const LogCapture log;
        const auto payload = validateSign(envelope, ResultKind::Text, [&](const QByteArray& data) {
            return security::aesDecryptUtf8(data, key.toUtf8());
        });
        QVERIFY(payload.has_value());
        QVERIFY(payload->is_string());
        QCOMPARE(toQString(payload->get<std::string>()), plaintext);
        QVERIFY(log.contains("FormatException decrypt:"));
        QVERIFY(!log.contains(QStringLiteral("秘密")));
    }

    // A token is stored but no key, so the sealed answer cannot be opened. The caller gets a busy
    // response, and the console sends one logout and clears the session.
    void lostKeyWhenTheResultArrives() {
        RouteConfig::storeToken(QStringLiteral("token-k"));
        fixture.backend().answer("POST", kLogcatPath, 200,
                                 okEnvelope(securedResult(kEntries, key)));
        fixture.backend().answer("POST", kLogoutPath, 200, okEnvelope());

        const auto pending = AuthedHttpClient().logcat("a", "b");
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QCOMPARE(pending.value().message, QStringLiteral("系统繁忙"));
        QTRY_VERIFY(fixture.sessionCleared());
        QCOMPARE(fixture.backend().requestCount(kLogoutPath), 1);
    }

    // The key is missing when the body has to be sealed, so the request fails before it leaves.
    // The single recorded request is the logout, which still carries the token.
    void lostKeyWhenSending() {
        RouteConfig::storeToken(QStringLiteral("token-k"));
        fixture.backend().answer("POST", kLogoutPath, 200, okEnvelope());

        const auto pending = ProbeClient().securedSubmit("probe/secured", {{"a", 1}});
        QVERIFY(settles(pending));
        QVERIFY(pending.hasError());
        QTRY_VERIFY(fixture.sessionCleared());
        const QList<RecordedRequest> requests = fixture.backend().requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, kLogoutPath);
        QCOMPARE(requests[0].header("Authorization"), QStringLiteral("MgrAgent token-k"));
    }

    // A megabyte payload is hashed with the tail appended to its own buffer:
    // the digest is the copy's, and the text (and any copy sharing its
    // buffer) is as it was, with room past its end or without.
    void hashInPlaceLeavesTheText_data() {
        // The room column is the spare capacity behind the text. With enough of it the tail fits
        // into the buffer, with none the buffer cannot take the tail as it stands.
        QTest::addColumn<qsizetype>("room");
        QTest::addColumn<bool>("sharedCopy");
        QTest::newRow("room for the tail") << kHashTailRoom << false;
        QTest::newRow("no room") << qsizetype(0) << false;
        QTest::newRow("room, buffer shared") << kHashTailRoom << true;
    }
    void hashInPlaceLeavesTheText() {
        QFETCH(qsizetype, room);
        QFETCH(bool, sharedCopy);
        const QByteArray original = QStringLiteral(R"({"名称":"协和医院"})").toUtf8();
        const qint64 timestamp = 1714521600000;
        QByteArray text;
        text.reserve(original.size() + room);
        text.append(original);
        std::optional<QByteArray> shared;
        // Copying a QByteArray shares its buffer until one side is changed, so a tail written
        // without care for that would show up in this copy.
        if (sharedCopy) shared = text;

        // The expected value comes from the plain rule applied to an untouched original. The
        // digest is hexadecimal text, so Latin-1 represents it exactly.
        QCOMPARE(secretHashInPlace(text, timestamp),
                 hashOf(QString::fromUtf8(original), timestamp).toLatin1());
        QCOMPARE(text, original);
        if (shared) QCOMPARE(*shared, original);
        // Hashes the same text in place a second time: the result would differ if the first call
        // had left part of its tail behind.
        QCOMPARE(secretHash(original, timestamp), secretHashInPlace(text, timestamp));
    }

    // Opens the sealed request by hand. The signature is over the plaintext and signWrap over the
    // Base64 data, both with the envelope's own timestamp, so a receiver can check the data before
    // decrypting it.
    void requestEnvelope() {
        fixture.signIn(QStringLiteral("token-r"), key);
        const Json body = {{"title", "公告"}, {"enable", true}, {"id", "7"}};
        const std::string plaintext = dumpJson(body);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();

        const Json envelope = RequestSecret::secret(body);

        std::vector<std::string> keys;
        for (const auto& item : envelope.items()) keys.push_back(item.key());
        // The order of the keys is part of the expectation, so the envelope has to keep the order
        // in which they were added.
        QCOMPARE(keys, (std::vector<std::string>{"timestamp", "signature", "data", "signWrap"}));
        const qint64 timestamp = envelope["timestamp"].get<qint64>();
        QVERIFY(timestamp >= before && timestamp <= QDateTime::currentMSecsSinceEpoch());
        const QString data = toQString(envelope["data"].get<std::string>());
        QCOMPARE(security::aesDecrypt(data, key), toQString(plaintext));
        QCOMPARE(toQString(envelope["signature"].get<std::string>()),
                 hashOf(toQString(plaintext), timestamp));
        QCOMPARE(toQString(envelope["signWrap"].get<std::string>()), hashOf(data, timestamp));
    }

    void securedBodyGoesOutAsTheEnvelope() {
        fixture.signIn(QStringLiteral("token-r"), key);
        fixture.backend().answer("POST", "/manager/probe/secured", 200, okEnvelope());
        // The keys are given as b, then a. The decrypted body must show the same order, which a
        // container that sorts its keys would not keep.
        const auto pending = ProbeClient().securedSubmit("probe/secured", {{"b", 1}, {"a", 2}});
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        const QList<RecordedRequest> requests =
            fixture.backend().requestsTo("/manager/probe/secured");
        QCOMPARE(requests.size(), 1);
        const Json sent = parseJson(requests[0].body.toStdString());
        QCOMPARE(sent.begin().key(), std::string("timestamp"));
        // Decrypting what was recorded shows that the body really left in sealed form and that the
        // stored key opens it.
        QCOMPARE(security::aesDecrypt(toQString(sent["data"].get<std::string>()), key),
                 QStringLiteral(R"({"b":1,"a":2})"));
    }

  private:
    NetworkFixture fixture;
    // Made once per test object and shared by the tests. Tests for a lost key use it to seal the
    // answer but do not store it.
    const QString key = NetworkFixture::newKey();
};

// The moc include has to follow the class it describes, which is why it comes last.
AGENT_TEST_MAIN(SecureEnvelopeTest, Core)
#include "secure_envelope_test.moc"
