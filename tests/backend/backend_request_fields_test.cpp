// The request-field readers every feature's routes use: what each accepts
// and the refusal it gives otherwise.
#include <QtTest>

#include "http/api_error.h"
#include "http/request_fields.h"
#include "test_main.h"

namespace {

namespace backend = agent_backend;
using Json = nlohmann::ordered_json;

// Reads "v" with the named reader; the value read as JSON text, or the
// refusal's message.
QString read(const QString& reader, const Json& body) {
    // Only ApiError is turned into text; another exception leaves the function and fails the row.
    try {
        Json value;
        // The names are compared one by one, and a name that matches none leaves value null, which
        // comes back as "null". A misspelt reader in a row therefore shows up as a wrong outcome.
        if (reader == "fee") value = backend::requireFee(body, "v", "价格超出范围");
        if (reader == "percent")
            value = backend::requirePercent(body, "v", "折扣应在 1 至 100 之间");
        if (reader == "filled") value = backend::requireFilledText(body, "v", "请输入名称");
        if (reader == "text") value = backend::requireText(body, "v");
        if (reader == "id") value = backend::requireId(body, "v");
        if (reader == "flag") value = backend::requireFlag(body, "v");
        // Dumping keeps the quotes of a string, so a text that was read ("0a1b" in quotes) cannot
        // be mistaken for a refusal, which is returned without quotes.
        return QString::fromStdString(value.dump());
    } catch (const backend::ApiError& error) {
        // A refusal with another status becomes "status N", which no row expects, so each row with
        // a message also checks for status 400.
        if (error.httpStatus() != 400) return QStringLiteral("status %1").arg(error.httpStatus());
        return QString::fromUtf8(error.what());
    }
}

}  // namespace

// One data-driven test: a row names a reader, a body and the outcome, so a new case needs only a
// new row.
class BackendRequestFieldsTest : public QObject {
    Q_OBJECT

  private slots:
    void readers_data();
    void readers();
};

void BackendRequestFieldsTest::readers_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome");  // the value as JSON text, or the message
    // Given for a missing field or a wrong type, and it names the field. The message the caller
    // passes in is for a value of the right type that is out of bounds or blank.
    const QString wrongType = QStringLiteral("参数错误：v");
    QTest::newRow("fee: smallest") << "fee" << QByteArray(R"({"v":1})") << "1";
    QTest::newRow("fee: largest") << "fee" << QByteArray(R"({"v":99999999})") << "99999999";
    QTest::newRow("fee: zero") << "fee" << QByteArray(R"({"v":0})") << "价格超出范围";
    QTest::newRow("fee: negative") << "fee" << QByteArray(R"({"v":-1})") << "价格超出范围";
    QTest::newRow("fee: above") << "fee" << QByteArray(R"({"v":100000000})") << "价格超出范围";
    // The number is 2^64, one more than an unsigned 64-bit integer holds, so the JSON parser makes
    // it a floating-point number. It must still be refused as out of range.
    QTest::newRow("fee: beyond 64 bits")
        << "fee" << QByteArray(R"({"v":18446744073709551616})") << "价格超出范围";
    QTest::newRow("fee: fraction") << "fee" << QByteArray(R"({"v":1.5})") << "价格超出范围";
    // Equal to 1000, but the exponent makes the parser store a floating-point number, which is
    // refused like 1.5.
    QTest::newRow("fee: exponent") << "fee" << QByteArray(R"({"v":1e3})") << "价格超出范围";
    QTest::newRow("fee: text") << "fee" << QByteArray(R"({"v":"100"})") << wrongType;
    QTest::newRow("fee: missing") << "fee" << QByteArray(R"({})") << wrongType;
    QTest::newRow("percent: 1") << "percent" << QByteArray(R"({"v":1})") << "1";
    QTest::newRow("percent: 100") << "percent" << QByteArray(R"({"v":100})") << "100";
    QTest::newRow("percent: 0") << "percent" << QByteArray(R"({"v":0})")
                                << "折扣应在 1 至 100 之间";
    QTest::newRow("percent: 101") << "percent" << QByteArray(R"({"v":101})")
                                  << "折扣应在 1 至 100 之间";
    QTest::newRow("percent: null") << "percent" << QByteArray(R"({"v":null})") << wrongType;
    // The spaces around the name are still there in the outcome: the reader does not trim.
    QTest::newRow("filled: text") << "filled" << QByteArray(R"({"v":" 名 "})") << R"(" 名 ")";
    // The value is an ideographic space, a tab and a space. The compiler writes the first into the
    // body, while \\t stays a JSON escape for the parser.
    QTest::newRow("filled: ideographic spaces")
        << "filled" << QByteArray("{\"v\":\"\u3000\\t \"}") << "请输入名称";
    QTest::newRow("filled: number") << "filled" << QByteArray(R"({"v":1})") << wrongType;
    QTest::newRow("text: empty is a text") << "text" << QByteArray(R"({"v":""})") << R"("")";
    QTest::newRow("id: hexadecimal") << "id" << QByteArray(R"({"v":"0a1b"})") << R"("0a1b")";
    QTest::newRow("id: empty") << "id" << QByteArray(R"({"v":""})") << wrongType;
    QTest::newRow("id: a path") << "id" << QByteArray(R"({"v":"a/../b"})") << wrongType;
    QTest::newRow("id: control character") << "id" << QByteArray(R"({"v":"a\nb"})") << wrongType;
    // The letter itself is fine in an id, as "0a1b" shows, so only the length of 129 can cause the
    // refusal.
    QTest::newRow("id: too long") << "id" << QByteArray("{\"v\":\"" + QByteArray(129, 'a') + "\"}")
                                  << wrongType;
    QTest::newRow("id: number") << "id" << QByteArray(R"({"v":12})") << wrongType;
    QTest::newRow("flag: true") << "flag" << QByteArray(R"({"v":true})") << "true";
    QTest::newRow("flag: 1") << "flag" << QByteArray(R"({"v":1})") << wrongType;
}

void BackendRequestFieldsTest::readers() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    // The body is parsed before read() is entered, outside its try block, so a row with malformed
    // JSON fails by exception.
    QCOMPARE(read(reader, Json::parse(body.toStdString())), outcome);
}

AGENT_TEST_MAIN(BackendRequestFieldsTest, Core)
#include "backend_request_fields_test.moc"
