// Uploads, pictures, the province list, the request log and the error
// envelope against a real agent-backend process.
#include <QtTest>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;

// A true PNG signature followed by plain text. The upload test expects such contents to be
// accepted, so the server must not insist on a picture that decodes.
const std::string kPng = "\x89PNG\r\n\x1a\n"s + "png pixels";
const std::string kJpeg = "\xff\xd8\xff\xe0"s + "jpeg pixels";
const std::string kGif = "GIF89a"s + "gif pixels";
// The s suffix keeps the zero bytes in the literal; built from a plain C string, the text would
// end after its fifth byte.
const std::string kWebp = "RIFF\x10\x00\x00\x00WEBPVP8 "s + "webp pixels";
constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

// The part's declared type is the same for all files, so the picture type that the server later
// answers with cannot come from it.
httplib::MultipartFormData part(const std::string& content, const std::string& fileName,
                                const std::string& field = "images") {
    return {field, content, fileName, "application/octet-stream"};
}

QString day(int offset) {
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// Any UTF-16 unit from U+4E00 up counts. That takes in the common Chinese characters, but also
// surrogates and full-width punctuation.
bool containsChinese(const std::string& text) {
    const QString s = QString::fromStdString(text);
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x4e00; });
}

}  // namespace

// One server process and one plain client serve all the tests, so pictures, accounts and log
// entries made by one test are still there for the next. A test that expects a picture to be
// absent therefore needs contents that no other test uploads.
class BackendApiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void healthCheck();
    void upload_data();
    void upload();
    void uploadKeepsThePartsInOrder();
    void uploadSizeLimit_data();
    void uploadSizeLimit();
    void uploadRefusesOtherFieldNames();
    void provincesAndCities();
    void requestLogIsSecuredAndRedacted();
    void requestLogRange_data();
    void requestLogRange();
    void errorsAreEnvelopes_data();
    void errorsAreEnvelopes();

  private:
    // Declared before the clients, so it is destroyed after them.
    BackendProcess backend_;
    std::unique_ptr<httplib::SSLClient> client_;
    std::unique_ptr<SignedInClient> reader_;  // a paired session for the log queries
};

// Qt Test runs this first and skips the test functions if it fails, so they can use the clients
// without checking them.
void BackendApiTest::initTestCase() {
    QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
    client_ = backend_.client();
    // An account made with true can sign in directly; the log test makes one with false and has to
    // activate it first.
    QVERIFY(backend_.addAccount("reader", "pw", true));
    reader_ = std::make_unique<SignedInClient>(backend_.client(), "reader", "pw");
    QVERIFY(reader_->ok());
}

void BackendApiTest::healthCheck() {
    const ApiAnswer health = get(*client_, "/healthz");
    QCOMPARE(health.status, 200);
    QCOMPARE(health.body["success"], true);
    QCOMPARE(health.body["code"], 200);
}

void BackendApiTest::upload_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("extension");  // empty: refused
    QTest::addColumn<QString>("contentType");
    QTest::newRow("png") << QByteArray::fromStdString(kPng) << "a.png"
                         << "png"
                         << "image/png";
    QTest::newRow("jpeg") << QByteArray::fromStdString(kJpeg) << "b.jpeg"
                          << "jpg"
                          << "image/jpeg";
    QTest::newRow("gif") << QByteArray::fromStdString(kGif) << "c.gif"
                         << "gif"
                         << "image/gif";
    QTest::newRow("webp") << QByteArray::fromStdString(kWebp) << "d.webp"
                          << "webp"
                          << "image/webp";
    // The extra character gives these bytes a hash of their own. The stored name must be built
    // from that hash, with nothing taken from the client's path.
    QTest::newRow("client path is not used")
        << QByteArray::fromStdString(kPng + "!") << "../../etc/passwd"
        << "png"
        << "image/png";
    // The name claims PNG but the bytes carry no signature, so the contents have to decide.
    QTest::newRow("text named png") << QByteArray("just text") << "e.png"
                                    << ""
                                    << "";
    // SVG is a picture format, but not one of the four accepted ones.
    QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << "f.svg"
                         << ""
                         << "";
    QTest::newRow("empty file") << QByteArray() << "g.png"
                                << ""
                                << "";
}

void BackendApiTest::upload() {
    QFETCH(QByteArray, content);
    QFETCH(QString, clientName);
    QFETCH(QString, extension);
    QFETCH(QString, contentType);
    const std::string bytes = content.toStdString();
    const std::string hash = agent_crypto::sha256Hex(bytes);

    // The leading colons reach the free helper; inside the class the bare name means this test
    // method.
    const ApiAnswer answer = ::upload(*client_, {part(bytes, clientName.toStdString())});
    if (extension.isEmpty()) {
        QCOMPARE(answer.status, 415);
        QCOMPARE(answer.body["success"], false);
        QCOMPARE(answer.message(), "仅支持 PNG、JPEG、GIF 或 WebP 图片"s);
        // Had the server believed the name e.png, the text would now be found under this address.
        // The 404 shows that it was not stored as a picture.
        QCOMPARE(get(*client_, "/images/" + hash + ".png").status, 404);
        return;
    }
    QCOMPARE(answer.status, 200);
    // The extension follows the detected type: b.jpeg is stored under its hash with the ending
    // jpg.
    const std::string fileName = "images/" + hash + "." + extension.toStdString();
    QCOMPARE(answer.body["result"],
             Json::array({Json{{"eTag", hash}, {"fileName", fileName}, {"success", true}}}));

    const ApiAnswer picture = get(*client_, "/" + fileName);
    QCOMPARE(picture.status, 200);
    QCOMPARE(picture.text, bytes);
    QCOMPARE(picture.header("Content-Type"), contentType.toStdString());
    // Tells browsers to keep to the declared type instead of guessing one from the bytes.
    QCOMPARE(picture.header("X-Content-Type-Options"), "nosniff"s);
}

// Three different formats tie each result to its part by hash and extension. In a full run the
// upload test has already stored the same bytes, so sending known contents again has to succeed as
// well.
void BackendApiTest::uploadKeepsThePartsInOrder() {
    const ApiAnswer answer =
        ::upload(*client_, {part(kGif, "1.gif"), part(kPng, "2.png"), part(kJpeg, "3.jpg")});
    QCOMPARE(answer.status, 200);
    const Json& result = answer.body["result"];
    // Compared before the indexing below, because reading past the end of a const array is
    // undefined in the JSON library. A failed comparison leaves the test at once.
    QCOMPARE(result.size(), std::size_t{3});
    QCOMPARE(result[0]["fileName"], "images/" + agent_crypto::sha256Hex(kGif) + ".gif");
    QCOMPARE(result[1]["fileName"], "images/" + agent_crypto::sha256Hex(kPng) + ".png");
    QCOMPARE(result[2]["fileName"], "images/" + agent_crypto::sha256Hex(kJpeg) + ".jpg");
}

void BackendApiTest::uploadSizeLimit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");
    // 10485760 bytes pass and 10485761 do not. The limit is on the picture, not the request: with
    // its multipart framing, the accepted request is already longer than 10 MB.
    QTest::newRow("exactly 10 MB") << qint64(kTenMegabytes) << 200;
    QTest::newRow("one byte more") << qint64(kTenMegabytes + 1) << 413;
}

void BackendApiTest::uploadSizeLimit() {
    QFETCH(qint64, size);
    QFETCH(int, status);
    std::string bytes = kPng;
    // The padding follows the PNG signature, so the type check still passes and the size alone
    // decides the answer.
    bytes.resize(static_cast<std::size_t>(size), 'x');
    const ApiAnswer answer = ::upload(*client_, {part(bytes, "big.png")});
    QCOMPARE(answer.status, status);
    if (status == 413) QCOMPARE(answer.message(), "单张图片不能超过 10 MB"s);
}

void BackendApiTest::uploadRefusesOtherFieldNames() {
    // One valid part and one under another field name: the whole request has to fail. The GIF gets
    // contents of its own, since the plain kGif may already be stored by an earlier test and would
    // then be found below.
    const ApiAnswer answer =
        ::upload(*client_, {part(kPng, "a.png"), part(kGif + "unique", "b.gif", "file")});
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.body["success"], false);
    // Nothing of a refused request is stored.
    QCOMPARE(get(*client_, "/images/" + agent_crypto::sha256Hex(kGif + "unique") + ".gif").status,
             404);
}

void BackendApiTest::provincesAndCities() {
    const ApiAnswer answer = get(*client_, "/api/geo_area/provincesCities");
    QCOMPARE(answer.status, 200);
    const Json& provinces = answer.body["result"];
    QVERIFY(provinces.is_array());
    QCOMPARE(provinces.size(), std::size_t{34});
    // The returned pointer leads into the answer's body, so it is good only while that answer
    // lives. A missing name gives null, which callers check before they use it.
    const auto find = [](const Json& list, const std::string& name) -> const Json* {
        for (const Json& item : list) {
            if (item["name"] == name) return &item;
        }
        return nullptr;
    };
    QVERIFY(find(provinces, "北京市"));
    const Json* guangdong = find(provinces, "广东省");
    QVERIFY(guangdong);
    // The first three members are compared in sequence, so their order in the answer is part of
    // what clients get.
    QCOMPARE(
        std::vector<std::string>({guangdong->begin().key(), std::next(guangdong->begin()).key(),
                                  std::next(guangdong->begin(), 2).key()}),
        std::vector<std::string>({"name", "id", "cities"}));
    const Json* guangzhou = find((*guangdong)["cities"], "广州市");
    QVERIFY(guangzhou);
    QVERIFY((*guangzhou)["id"].is_string());
    // A city refers back to its province by id, not by name.
    QCOMPARE((*guangzhou)["province"], (*guangdong)["id"]);
    for (const Json& province : provinces) QVERIFY(!province["cities"].empty());
}

// The steps depend on each other: the first login yields the rayId, activation uses it to set the
// new password, and the sign-in with that password gives the session that may read the log. A
// failed login and an upload come in between so that their traces are in the log too.
void BackendApiTest::requestLogIsSecuredAndRedacted() {
    // Every secret the console ever sends or receives, in one sign-in story.
    const std::string initialPassword = "initial-Secret-1";
    const std::string newPassword = "new-Secret-2";
    const std::string wrongPassword = "wrong-Secret-3";
    QVERIFY(backend_.addAccount("auditor", QString::fromStdString(initialPassword), false));
    const std::string rayId =
        login(*client_, "auditor", initialPassword).answer.body["result"]["rayId"];
    // Only the public half of this pair is used below.
    const auto keys = agent_crypto::generateX25519().value();
    QCOMPARE(postJson(*client_, "/api/admin/activate/" + rayId,
                      Json{{"initialPassword", initialPassword},
                           {"newPassword", newPassword},
                           {"accessKey", agent_crypto::publicKeyBase64(keys)}})
                 .status,
             200);
    QCOMPARE(login(*client_, "auditor", wrongPassword).answer.status, 400);
    // Plain letters at the end of the picture, which would be easy to find if the log kept
    // uploaded contents.
    const std::string marker = "PIXELS-MARKER";
    QCOMPARE(::upload(*client_, {part(kPng + marker, "p.png")}).status, 200);
    const auto session = signIn(*client_, "auditor", newPassword);
    QVERIFY(session);
    QCOMPARE(session->pairAnswer.body["result"]["validate"], true);

    // From the start of yesterday to the end of tomorrow, so a run that passes midnight keeps its
    // entries within the range.
    const Json range{{"start", day(-1).toStdString() + " 00:00:00"},
                     {"end", day(1).toStdString() + " 23:59:59"}};
    Json entries;
    std::string plain;
    // Fetches, opens and parses the log, and leaves it in plain and entries for the checks that
    // follow. A failed step returns false so that the wait tries again: an answer that does not
    // open becomes an empty text, which parses without an exception into a value that is no array.
    const auto pairLogged = [&] {
        const ApiAnswer answer = postJson(*client_, "/manager/logcat", range, session->token);
        if (answer.status != 200) return false;
        plain = openSecuredResult(answer.body["result"], session->sharedKey).value_or("");
        entries = Json::parse(plain, nullptr, false);
        if (!entries.is_array()) return false;
        return std::any_of(entries.begin(), entries.end(),
                           [](const Json& e) { return e["requestUrl"] == "/manager/pair"; });
    };
    // The log is written once the answer has left, so it may lag a moment.
    QTRY_VERIFY_WITH_TIMEOUT(pairLogged(), 10000);

    // The search covers the whole opened text, so a secret is noticed in whichever field it lands.
    // An empty string would be found at position 0 and fail, so the steps above must have filled
    // each of these.
    for (const std::string& secret :
         {initialPassword, newPassword, wrongPassword, rayId, session->token, session->sharedKey,
          session->challenge, session->originText, marker}) {
        QVERIFY2(plain.find(secret) == std::string::npos, secret.c_str());
    }

    // The newest entry of a path (other tests' sessions paired too).
    const auto entry = [&](const std::string& url) -> Json {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if ((*it)["requestUrl"] == url) return *it;
        }
        // A path without an entry gives null, which the is_object checks below turn into a
        // failure.
        return nullptr;
    };
    const Json pair = entry("/manager/pair");
    std::vector<std::string> keysInOrder;
    for (auto it = pair.begin(); it != pair.end(); ++it) keysInOrder.push_back(it.key());
    // Both the set of members and their order are fixed here; a new log field needs a place in
    // this list.
    QCOMPARE(keysInOrder, std::vector<std::string>(
                              {"status", "requestUrl", "requestMethod", "requestIp", "requestPort",
                               "serverPort", "requestHost", "requestTime", "respondTime",
                               "requestContent", "requestHeaders", "requestTokenAuthenticator",
                               "requestToken", "userId", "respondContent", "respondHeaders"}));
    QCOMPARE(pair["status"], 200);
    QCOMPARE(pair["requestMethod"], "POST");
    QCOMPARE(pair["requestIp"], "127.0.0.1");
    QCOMPARE(pair["serverPort"], backend_.port());
    QVERIFY(pair["requestPort"].get<int>() > 0);
    QCOMPARE(pair["requestTokenAuthenticator"], "MgrAgent");
    // The log names a token by the first 12 of the 64 hex digits of its SHA-256. Requests of one
    // session can still be matched, while the token itself cannot be read back.
    QCOMPARE(pair["requestToken"],
             "sha256:" + agent_crypto::sha256Hex(session->token).substr(0, 12));
    QVERIFY(!pair["userId"].get<std::string>().empty());
    // The header and its scheme stay readable; the credential after them is replaced.
    QVERIFY(pair["requestHeaders"].get<std::string>().find("Authorization: MgrAgent [redacted]") !=
            std::string::npos);
    // The request body is logged as text inside a JSON string, so after parsing its own quotes
    // stand there unescaped.
    QVERIFY(pair["requestContent"].get<std::string>().find("\"newSecret\":\"[redacted]\"") !=
            std::string::npos);

    // The rayId is part of this path, so the logged address has to be redacted as well, and the
    // entry is found under the redacted form.
    QVERIFY(entry("/api/admin/activate/[redacted]").is_object());
    const Json uploadEntry = entry("/api/upload");
    // A bracketed note stands at the start of the logged content in place of the raw parts.
    QVERIFY(uploadEntry["requestContent"].get<std::string>().starts_with("[multipart/form-data"));
    QVERIFY(entry("/api/login/mgr").is_object());
}

void BackendApiTest::requestLogRange_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("status");
    // A valid range without entries is an empty list, not an error.
    QTest::newRow("a day long ago is empty") << "2024-01-01 00:00:00"
                                             << "2024-01-01 23:59:59" << 200;
    // 30 February has the right shape but is no day, so a check of the pattern alone would let it
    // through.
    QTest::newRow("not a date") << "2024-02-30 00:00:00"
                                << "2024-03-01 23:59:59" << 400;
    // The T between date and time is valid ISO 8601, yet the log query takes a space there.
    QTest::newRow("other shape") << "2024-01-01T00:00:00"
                                 << "2024-01-01 23:59:59" << 400;
}

void BackendApiTest::requestLogRange() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, status);
    const ApiAnswer answer = reader_->call(
        "POST", "logcat", Json{{"start", start.toStdString()}, {"end", end.toStdString()}});
    QCOMPARE(answer.status, status);
    if (status == 200) {
        // A successful answer is sealed for the session and has to be opened by the reader; the
        // refusal's message below is read straight from the envelope.
        QCOMPARE(reader_->opened(answer), Json::array());
    } else {
        QCOMPARE(answer.message(), "时间格式应为 yyyy-MM-dd HH:mm:ss"s);
    }
}

void BackendApiTest::errorsAreEnvelopes_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<int>("status");
    const QString json = QStringLiteral("application/json");
    QTest::newRow("malformed JSON")
        << "POST"
        << "/api/login/mgr" << QByteArray("{\"account\":") << json << 400;
    // This body parses, so the refusal has to come from its being an array.
    QTest::newRow("JSON that is no object") << "POST"
                                            << "/api/login/mgr" << QByteArray("[1]") << json << 400;
    QTest::newRow("missing member")
        << "POST"
        << "/api/login/mgr" << QByteArray("{\"account\":\"a\"}") << json << 400;
    QTest::newRow("unknown API path") << "GET"
                                      << "/api/nothing" << QByteArray() << json << 404;
    QTest::newRow("unknown root path") << "GET"
                                       << "/index.html" << QByteArray() << json << 404;
    // 64 digits have the length of a SHA-256 name, so the address looks like a stored picture and
    // just the file is absent.
    QTest::newRow("missing picture")
        << "GET"
        << "/images/" + QString(64, QLatin1Char('0')) + ".png" << QByteArray() << json << 404;
    // 1048577 spaces are no JSON either. Getting 413 and not 400 shows that the size is judged
    // before the body is parsed.
    QTest::newRow("oversized JSON")
        << "POST"
        << "/api/login/mgr" << QByteArray(1024 * 1024 + 1, ' ') << json << 413;
    // 12582913 bytes without a single boundary: here too the size has to be refused before the
    // malformed body is. The figure lies above 10 MB, as a picture of the largest size needs room
    // for its framing.
    QTest::newRow("oversized upload") << "POST"
                                      << "/api/upload" << QByteArray(12 * 1024 * 1024 + 1, 'x')
                                      << "multipart/form-data; boundary=xyz" << 413;
}

void BackendApiTest::errorsAreEnvelopes() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, contentType);
    QFETCH(int, status);
    const ApiAnswer answer = send(*client_, method.toStdString(), path.toStdString(),
                                  body.toStdString(), contentType.toStdString());
    QCOMPARE(answer.status, status);
    // Compares the beginning only, so that a charset may follow the type.
    QVERIFY(answer.header("Content-Type").starts_with("application/json"));
    std::vector<std::string> keys;
    for (auto it = answer.body.begin(); it != answer.body.end(); ++it) keys.push_back(it.key());
    // result must be present even though it is null, and the five members keep this order.
    QCOMPARE(keys, std::vector<std::string>({"code", "message", "success", "timestamp", "result"}));
    // The envelope repeats the HTTP status, so a client may go by either.
    QCOMPARE(answer.body["code"], status);
    QCOMPARE(answer.body["success"], false);
    QVERIFY(answer.body["timestamp"].is_number_integer());
    QVERIFY(answer.body["result"].is_null());
    // A failure prints the full answer text, which shows what was sent instead.
    QVERIFY2(containsChinese(answer.message()), answer.text.c_str());
    // The server is still there.
    QCOMPARE(get(*client_, "/healthz").status, 200);
}

AGENT_TEST_MAIN(BackendApiTest, Core)
#include "backend_api_test.moc"
