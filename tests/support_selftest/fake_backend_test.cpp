/*
 * Checks the fake back end from the client's side, with real HTTPS requests sent through
 * QNetworkAccessManager. A test scripts answers on a FakeBackend, sends requests built by
 * requestTo, waits with the event loop running, and then compares both ends: what the client
 * received and what the back end recorded. The cases cover verified TLS, multipart uploads, the
 * order of scripted answers, unknown paths, and connections that must fail before any request
 * arrives.
 */
#include "fake_backend.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <memory>

#include "envelope.h"
#include "test_environment.h"
#include "test_main.h"

namespace {

using ReplyPtr = std::unique_ptr<QNetworkReply>;

QNetworkRequest requestTo(const QUrl& url, bool trustTestCa) {
    QNetworkRequest request(url);
    // A copy of the default configuration: the test CA is added for this request alone, so a
    // request made without it still meets an untrusted certificate.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (trustTestCa) ssl.addCaCertificates(testCaFile());
    request.setSslConfiguration(ssl);
    return request;
}

// Takes ownership of the reply. The network manager is the reply's QObject parent and would delete
// it too, so callers declare the manager first and the reply is destroyed before it.
ReplyPtr awaitReply(QNetworkReply* reply) {
    // The caller checks isFinished(): a reply still running after the wait fails there.
    (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    return ReplyPtr(reply);
}

// Gives 0 when no HTTP response arrived, since the attribute is then an invalid QVariant.
int statusOf(const ReplyPtr& reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

class FakeBackendTest : public QObject {
    Q_OBJECT

  private slots:
    // Guards the premises of the TLS cases: the CA file holds exactly one certificate, and the
    // default configuration does not trust it already. Otherwise the "test CA not trusted" row
    // could connect and the successful rows would prove nothing about the added CA.
    void initTestCase() {
        QCOMPARE(QSslCertificate::fromPath(testCaFile()).size(), 1);
        QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(
            QSslCertificate::fromPath(testCaFile()).first()));
    }

    void answersOverVerifiedTls_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("requestBody");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");

        // The rows pair the two host spellings with different verbs, and a UTF-8 body, an empty
        // one and a short JSON one, so the request and the answer are compared byte for byte in
        // each direction.
        QTest::newRow("envelope by address")
            << "127.0.0.1" << QByteArray("POST") << QByteArray(R"({"b":1,"a":"二"})") << 200
            << okEnvelope({{"id", 7}, {"name", "甲"}}) << QByteArray("application/json");
        QTest::newRow("replaced session by name")
            << "localhost" << QByteArray("GET") << QByteArray() << 441
            << errorEnvelope(441, QStringLiteral("replaced")) << QByteArray("application/json");
        QTest::newRow("non-JSON server error")
            << "127.0.0.1" << QByteArray("PUT") << QByteArray("[]") << 500
            << QByteArray("<html>busy</html>") << QByteArray("text/html");
    }

    void answersOverVerifiedTls() {
        QFETCH(QString, host);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, requestBody);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);

        FakeBackend backend(host);
        QCOMPARE(backend.host(), host);
        backend.answer(QString::fromLatin1(verb), "/manager/hospital/list", status, body,
                       contentType);
        QNetworkAccessManager network;
        // The name is percent-encoded UTF-8: %E7%94%B2 is the three bytes of 甲, and the recorded
        // query must give back the decoded character. The path is recorded without the query.
        QNetworkRequest request =
            requestTo(backend.url("/manager/hospital/list?page=2&name=%E7%94%B2"), true);
        request.setRawHeader("Authorization", "MgrAgent t0ken");
        if (!requestBody.isEmpty()) request.setRawHeader("Content-Type", "application/json");

        const ReplyPtr reply = awaitReply(network.sendCustomRequest(request, verb, requestBody));

        QVERIFY(reply->isFinished());
        // Qt reports HTTP statuses such as 441 and 500 as reply errors, so an error is accepted
        // when a status of 400 or more came with it. A failed handshake has status 0 and fails
        // here with its own error text.
        QVERIFY2(reply->error() == QNetworkReply::NoError || statusOf(reply) >= 400,
                 qPrintable(reply->errorString()));
        QCOMPARE(statusOf(reply), status);
        QCOMPARE(reply->readAll(), body);
        // Only the start is compared, which leaves room for a parameter such as a charset after
        // the media type.
        QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader)
                    .toString()
                    .startsWith(QString::fromLatin1(contentType)));

        QCOMPARE(backend.requestCount(), 1);
        const RecordedRequest recorded = backend.requests().first();
        QCOMPARE(recorded.method, QString::fromLatin1(verb));
        QCOMPARE(recorded.path, QStringLiteral("/manager/hospital/list"));
        QCOMPARE(recorded.query.value("page"), QStringLiteral("2"));
        QCOMPARE(recorded.query.value("name"), QStringLiteral("甲"));
        // Sent as "Authorization" but looked up here in lower case, the spelling under which the
        // map must hold it; header() below is asked with a capital.
        QCOMPARE(recorded.headers.value("authorization"), QStringLiteral("MgrAgent t0ken"));
        QCOMPARE(recorded.header("Host"), QStringLiteral("%1:%2").arg(host).arg(backend.port()));
        QCOMPARE(recorded.body, requestBody);
    }

    void recordsMultipartPartsInOrder() {
        FakeBackend backend;
        backend.answer("POST", "/api/upload", 200, okEnvelope(nlohmann::ordered_json::array()));
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end: 8 signature bytes, 2 zeros and 6 letters make 16.
        const QByteArray png("\x89PNG\r\n\x1a\n\0\0binary", 16);
        // A TLS record holds at most 16384 bytes of plaintext, so 70000 bytes cannot arrive in one
        // record and the back end has to assemble the body from several.
        const QByteArray jpeg = QByteArray(70000, '\xff');

        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // Names against alphabetical order: the order sent must be the order recorded.
        const auto addFile = [multipart](const char* name, const char* fileName, const char* type,
                                         const QByteArray& content) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral(R"(form-data; name="%1"; filename="%2")")
                               .arg(QLatin1String(name), QLatin1String(fileName)));
            part.setHeader(QNetworkRequest::ContentTypeHeader, QLatin1String(type));
            part.setBody(content);
            multipart->append(part);
        };
        addFile("zeta", "first.png", "image/png", png);
        addFile("alpha", "second.jpg", "image/jpeg", jpeg);

        QNetworkAccessManager network;
        const ReplyPtr reply =
            awaitReply(network.post(requestTo(backend.url("/api/upload"), true), multipart));
        // post() does not take ownership of the multipart, which must outlive the sending. Making
        // it a child of the reply frees both together.
        multipart->setParent(reply.get());

        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(backend.requestCount("/api/upload"), 1);
        const RecordedRequest recorded = backend.requestsTo("/api/upload").first();
        // QHttpMultiPart generates the boundary, so only the text before it can be compared.
        QVERIFY(recorded.contentType.startsWith("multipart/form-data; boundary="));
        QCOMPARE(recorded.parts.size(), 2);
        QCOMPARE(recorded.parts[0].name, QStringLiteral("zeta"));
        QCOMPARE(recorded.parts[0].fileName, QStringLiteral("first.png"));
        QCOMPARE(recorded.parts[0].contentType, QStringLiteral("image/png"));
        QCOMPARE(recorded.parts[0].content, png);
        QCOMPARE(recorded.parts[1].name, QStringLiteral("alpha"));
        QCOMPARE(recorded.parts[1].fileName, QStringLiteral("second.jpg"));
        QCOMPARE(recorded.parts[1].contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(recorded.parts[1].content, jpeg);
    }

    void answersInScriptedOrder() {
        FakeBackend backend;
        const QString path = QStringLiteral("/manager/login");
        // The two one-time answers are used up in the order they were added, then the standing
        // handler serves every later post: bodies 1 to 4 get 441, 200, 201 and 201.
        backend.answerOnce("POST", path, 441, errorEnvelope(441, QStringLiteral("replaced")));
        backend.answerOnce("POST", path, 200, "not json", "text/plain");
        backend.answerWith("POST", path, [](const RecordedRequest& request) {
            return Answer{201, "echo:" + request.body, "text/plain", {{"X-Seen", "yes"}}};
        });

        QNetworkAccessManager network;
        QList<int> statuses;
        QList<QByteArray> bodies;
        QNetworkRequest request = requestTo(backend.url(path), true);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        // Each reply is awaited before the next post, so the requests reach the script in a fixed
        // order.
        for (const char* body : {"1", "2", "3", "4"}) {
            const ReplyPtr reply = awaitReply(network.post(request, QByteArray(body)));
            statuses << statusOf(reply);
            bodies << reply->readAll();
        }
        QCOMPARE(statuses, (QList<int>{441, 200, 201, 201}));
        QCOMPARE(bodies[1], QByteArray("not json"));
        QCOMPARE(bodies[3], QByteArray("echo:4"));

        // Unknown paths get the envelope of a 404; the wait keeps the event loop
        // running, which the request needs to be sent at all.
        const ReplyPtr reply = ReplyPtr(network.get(requestTo(backend.url("/api/missing"), true)));
        // The four posts above count too, which makes this the fifth request.
        QVERIFY(backend.waitForRequests(5, 10000));
        // The request being recorded does not mean that the client has its answer yet, so the
        // reply is waited for separately.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(statusOf(reply), 404);
        // ordered_json keeps the keys as they stand in the text, where plain nlohmann::json would
        // sort them and hide a wrong order.
        const auto envelopeBody = nlohmann::ordered_json::parse(reply->readAll().toStdString());
        std::vector<std::string> keys;
        for (const auto& item : envelopeBody.items()) keys.push_back(item.key());
        QCOMPARE(keys,
                 (std::vector<std::string>{"code", "message", "success", "timestamp", "result"}));
        QCOMPARE(envelopeBody["code"].get<int>(), 404);
        QCOMPARE(envelopeBody["success"].get<bool>(), false);
        QCOMPARE(backend.requestsTo(path).size(), 4);
    }

    void failsWithoutUsableServer_data() {
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QNetworkReply::NetworkError>("error");

        // The server is up here and only trust is missing; the next row reverses this, so each
        // failure has a single cause.
        QTest::newRow("test CA not trusted")
            << false << true << QNetworkReply::SslHandshakeFailedError;
        QTest::newRow("nothing listening")
            << true << false << QNetworkReply::ConnectionRefusedError;
    }

    void failsWithoutUsableServer() {
        QFETCH(bool, trustTestCa);
        QFETCH(bool, listening);
        QFETCH(QNetworkReply::NetworkError, error);

        FakeBackend backend;
        // An answer is in place, so a request that did get through would succeed and show up as a
        // wrong error code.
        backend.answer("GET", "/api/ping", 200, okEnvelope());
        QUrl url = backend.url("/api/ping");
        // Only the port changes; the back end itself keeps running, so its request count can still
        // be read below.
        if (!listening) url.setPort(unreachablePort());
        QNetworkAccessManager network;
        QSignalSpy sslErrors(&network, &QNetworkAccessManager::sslErrors);

        const ReplyPtr reply = awaitReply(network.get(requestTo(url, trustTestCa)));

        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), error);
        // Certificate errors are signalled only if a handshake began: the untrusted row must have
        // some, while a refused connection never gets as far as TLS.
        QCOMPARE(sslErrors.isEmpty(), listening == false);
        // Zero in both rows, as HTTP data is sent only after the handshake has succeeded.
        QCOMPARE(backend.requestCount(), 0);
    }
};

// Registers the class under its file name without folder and extension, so the executable runs it
// when given fake_backend_test. Core supplies the event loop that networking needs, without a GUI.
AGENT_TEST_MAIN(FakeBackendTest, Core)
#include "fake_backend_test.moc"
