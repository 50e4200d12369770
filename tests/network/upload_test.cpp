// Picture upload and picture addresses.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "envelope.h"
#include "global_config.h"
#include "network/authed_http_client.h"
#include "network/upload_file.h"
#include "network_fixture.h"
#include "short_request_deadline.h"
#include "test_main.h"

using namespace agent;

namespace {

// Runs picture uploads against the fixture's fake back end and checks both ends: what the server
// recorded and what the caller got back. A test scripts the answer for the upload path first, then
// starts the call, waits for it with settles() and only then reads the pending value. Tests that
// expect no request or just compare addresses script nothing. The fixture is shared by the whole
// class and reset in init(), which the exact request counts depend on.
const QString kUploadPath = QStringLiteral("/api/upload");

// Builds one element of the result list, the server's answer for one file. imageAddressesFrom()
// turns fileName into an address; the eTag is derived from the same name, so "up/1.png" carries
// "etag-up/1.png".
Json uploadResult(const QString& fileName) {
    return {{"eTag", "etag-" + toStdString(fileName)},
            {"fileName", toStdString(fileName)},
            {"success", true}};
}

}  // namespace

// Lets a Delivery be stored in a test table's column and fetched again by QFETCH. The macro has to
// stand at global scope, ahead of the first addColumn<Delivery>.
Q_DECLARE_METATYPE(Delivery)

class UploadTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Qt Test calls this before each row of a data-driven test too, so rows don't see one
    // another's requests or scripted answers.
    void init() { fixture.reset(); }

    void uploadsEveryFileInOrder() {
        fixture.signIn(QStringLiteral("token-u"));
        QTemporaryDir directory;
        // Deliberately unsorted, with one name outside ASCII: sorting the files or mangling a name
        // in the multipart header would show up in the comparisons below.
        const QStringList names = {"b.png", "封面.jpg", "a.png"};
        QStringList paths;
        for (const QString& name : names) {
            QFile file(directory.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The content names its file, so a part paired with the wrong file name is caught. The
            // bytes reach the disk when the QFile closes at the end of the loop body, before the
            // upload reads them.
            file.write("bytes of " + name.toUtf8());
            paths.append(file.fileName());
        }
        const Json result = Json::array({uploadResult("up/1.png"), uploadResult("up/2.jpg"),
                                         uploadResult("https://cdn.example/3.png")});
        fixture.backend().answer("POST", kUploadPath, 200, okEnvelope(result));

        const auto pending = uploadFile(AuthedHttpClient(), paths);
        QVERIFY(settles(pending));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));

        const QList<RecordedRequest> requests = fixture.backend().requestsTo(kUploadPath);
        // Three files travel as three parts of a single request, not as three requests.
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& upload = requests[0];
        // Signed in or not, the upload carries no token: the header must be absent even though
        // signIn() has just set one.
        QVERIFY(!upload.headers.contains("authorization"));
        // Checked before the loop because a failing QCOMPARE leaves the function, which keeps
        // parts[i] within range.
        QCOMPARE(upload.parts.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(upload.parts[i].name, QStringLiteral("images"));
            QCOMPARE(upload.parts[i].fileName, names[i]);
            QCOMPARE(upload.parts[i].contentType, QStringLiteral("application/octet-stream"));
            QCOMPARE(upload.parts[i].content, "bytes of " + names[i].toUtf8());
        }
        // Order is kept from the result list. Relative names are completed by
        // GlobalConfig::imageUri(), while the third, already an https address, comes through
        // unchanged.
        QCOMPARE(imageAddressesFrom(pending.value()),
                 (QStringList{GlobalConfig::imageUri("up/1.png"),
                              GlobalConfig::imageUri("up/2.jpg"), "https://cdn.example/3.png"}));
    }

    // Neither path can be read as a file: one doesn't exist, the other is a directory. The call
    // ends with an error naming the missing file, and the count of zero covers every path of the
    // back end, not just the upload's.
    void unreadableFileSendsNothing() {
        fixture.signIn();
        QTemporaryDir directory;
        const auto pending =
            AuthedHttpClient().uploadImages({directory.filePath("missing.png"), directory.path()});
        QVERIFY(settles(pending));
        QVERIFY(pending.hasError());
        QVERIFY2(pending.error().contains("missing.png"), qPrintable(pending.error()));
        QCOMPARE(fixture.backend().requestCount(), 0);
    }

    void imageUri_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Data functions run after initTestCase(), so the back end already has its address here.
        // They run before init(), so that address must survive fixture.reset().
        const QString root = fixture.backend().baseUrl().toString();  // https://host:port
        QTest::newRow("relative name") << "covers/a.png" << root + "/covers/a.png";
        QTest::newRow("https address") << "https://img.example/a.png"
                                       << "https://img.example/a.png";
        QTest::newRow("http address") << "http://img.example/a.png"
                                      << "http://img.example/a.png";
        // The name is appended as it stands after the root and a slash, so its own slash stays and
        // two appear.
        QTest::newRow("leading slash") << "/x.png" << root + "//x.png";
    }

    void imageUri() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(GlobalConfig::imageUri(name), expected);
    }

    // A missing result and an empty list both mean no addresses, not an error. An element lacking
    // fileName is an error, and its count is a filler that the test doesn't read.
    void addressesOfUnusualResults_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endsWithError");
        QTest::addColumn<int>("count");
        QTest::newRow("no result") << okEnvelope(nullptr) << false << 0;
        QTest::newRow("empty list") << okEnvelope(Json::array()) << false << 0;
        QTest::newRow("element without fileName")
            << okEnvelope(Json::array({{{"eTag", "e"}, {"success", true}}})) << true << 0;
    }

    void addressesOfUnusualResults() {
        QFETCH(QByteArray, body);
        QFETCH(bool, endsWithError);
        QFETCH(int, count);
        fixture.signIn();
        QTemporaryDir directory;
        QFile file(directory.filePath("a.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        fixture.backend().answer("POST", kUploadPath, 200, body);

        // The page's own step after the upload: addresses, or an error.
        const auto addresses =
            AuthedHttpClient().uploadImages({file.fileName()}).then(nullptr, [](const Resp& resp) {
                // Runs once the response is there. If the addresses can't be read, the failure
                // becomes the error of the chained pending value, which is what endsWithError
                // looks at.
                return imageAddressesFrom(resp);
            });
        QVERIFY(settles(addresses));
        QCOMPARE(addresses.hasError(), endsWithError);
        // value() is read only on the successful rows; an error leaves no list to count.
        if (!endsWithError) QCOMPARE(addresses.value().size(), count);
    }

    // An upload is bounded by how long nothing moves, not by its whole
    // time: a picture going out over a slow link outlives the deadline, and
    // one whose answer never comes still ends, a deadline after its body.
    // The console sees its body go into the socket: the last of it reaches
    // the server up to the buffered bytes' time later, which the deadline
    // leaves room for.
    void uploadsEndOnlyWhenNothingMoves_data() {
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered after a slow body") << Delivery::Whole << true;
        QTest::newRow("silent after a slow body") << Delivery::Silent << false;
    }
    // 3 MiB read at 1 MiB a second takes about three seconds, longer than the deadline of two. A
    // limit on total time would therefore fail both rows, while a limit on idle time lets the body
    // finish and then ends just the silent one.
    void uploadsEndOnlyWhenNothingMoves() {
        QFETCH(Delivery, delivery);
        QFETCH(bool, answered);
        fixture.signIn();
        const ShortRequestDeadline deadline("2");
        constexpr qint64 kPace = 1024 * 1024;  // bytes a second
        constexpr qint64 kSize = 3 * kPace;    // more than the deadline's worth
        QTemporaryDir directory;
        QFile file(directory.filePath("large.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kSize));
        file.close();
        // Has to be set after init() has reset the fixture and before the upload starts.
        fixture.backend().readBodiesAt(kPace);
        Answer answer{200,
                      okEnvelope(Json::array({uploadResult("up/large.png")})),
                      "application/json",
                      {},
                      delivery};
        fixture.backend().answer("POST", kUploadPath, answer);

        const auto pending = uploadFile(AuthedHttpClient(), {file.fileName()});
        QVERIFY(settles(pending, ShortRequestDeadline::kAwaitMs));
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        // A silent server doesn't make the pending value an error: it still has a value, with
        // success false and the message of Resp::busy().
        QCOMPARE(pending.value().success, answered);
        if (!answered) QCOMPARE(pending.value().message, Resp::busy().message);
        // The whole body came, though it took longer than the deadline.
        QCOMPARE(fixture.backend().requestsTo(kUploadPath).value(0).parts.value(0).content.size(),
                 kSize);
    }

  private:
    NetworkFixture fixture;
};

AGENT_TEST_MAIN(UploadTest, Core)
#include "upload_test.moc"
