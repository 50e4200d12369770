// The agent-backend program as an operator meets it: command line, data
// folder, certificate, restarts, signals.
#include "backend_process.h"

#include <openssl/ssl.h>
#include <sys/stat.h>

#include <QtTest>
#include <csignal>

#include "backend_client.h"
#include "test_main.h"

using namespace std::string_literals;

// Each test uses its own data folder and a free port, so the tests do not disturb each other.
class BackendProcessTest : public QObject {
    Q_OBJECT

  private slots:
    void commandLine_data();
    void commandLine();
    void accountCommands();
    void dataSurvivesARestart();
    void certificateVerifies_data();
    void certificateVerifies();
    void onlyAeadSuites_data();
    void onlyAeadSuites();
    void privateFilesAreOwnerOnly();
    void takenPortIsReported();
    void stopsCleanly_data();
    void stopsCleanly();
};

// The rows fix the exit codes: 2 for a command line or input that cannot be used, 1 for a command
// that was understood but failed.
void BackendProcessTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // expected in stdout or stderr
    const QString dir = QDir::tempPath() + "/cli-data";
    QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0 << "agent-backend 0.";
    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "serve --data DIR";
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << QByteArray() << 2 << "unknown command";
    QTest::newRow("serve without data")
        << QStringList{"serve"} << QByteArray() << 2 << "--data is required";
    QTest::newRow("listen without port")
        << QStringList{"serve", "--data", dir, "--listen", "localhost"} << QByteArray() << 2
        << "ADDRESS:PORT";
    // The input is a lone line end, which makes the password an empty line rather than missing
    // input.
    QTest::newRow("empty password") << QStringList{"account", "add", "--data", dir, "x"}
                                    << QByteArray("\n") << 2 << "password is empty";
    QTest::newRow("bad setting") << QStringList{"account", "list", "--data", dir} << QByteArray()
                                 << 1 << "AGENT_BACKEND_SCRYPT_LOG2_N";
}

void BackendProcessTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // The row's tag selects the environment, so renaming the "bad setting" row means changing it
    // here too. QByteArray makes this a comparison of text, not of pointers.
    const QStringList environment = QByteArray(QTest::currentDataTag()) == "bad setting"
                                        ? QStringList{"AGENT_BACKEND_SCRYPT_LOG2_N=3"}
                                        : QStringList{};
    const CommandResult result = BackendProcess::run(arguments, input, environment);
    QCOMPARE(result.exitCode, exitCode);
    // Searches both streams together, as help goes to one and errors may go to the other.
    QVERIFY2((result.out + result.err).contains(output.toUtf8()),
             (result.out + result.err).constData());
}

void BackendProcessTest::accountCommands() {
    // Not started yet: at first the object only lends its data folder, and the account commands
    // work on it without a server.
    BackendProcess backend;
    const QString dir = backend.dataDir();
    // The password may come from the environment instead of standard input.
    CommandResult added =
        BackendProcess::run({"account", "add", "--data", dir, "张三", "--activated"}, {},
                            {"AGENT_BACKEND_PASSWORD=from-env"});
    QCOMPARE(added.exitCode, 0);
    // A second account of the same name fails and leaves the first password in force, as the
    // sign-in with "from-env" below confirms.
    QCOMPARE(BackendProcess::run({"account", "add", "--data", dir, "张三"}, "other\n").exitCode, 1);
    QVERIFY(
        BackendProcess::run({"account", "list", "--data", dir}).out.contains("张三\tactivated"));

    QVERIFY2(backend.start(), qPrintable(backend.lastError()));
    auto client = backend.client();
    // Signed in before the reset, so that there is a session for the reset to end.
    const auto session = signIn(*client, "张三", "from-env");
    QVERIFY(session);

    // A reset makes the password an initial one and ends the sessions.
    QCOMPARE(
        BackendProcess::run({"account", "set-password", "--data", dir, "张三"}, "reset\n").exitCode,
        0);
    QVERIFY(BackendProcess::run({"account", "list", "--data", dir})
                .out.contains("张三\tinitial-password"));
    // The reset ran in another process, yet the running server already refuses the old token. It
    // must therefore see the change in the data folder without a restart.
    QCOMPARE(get(*client, "/manager/agent/support_remote_service", session->token).status, 401);
    // The new password is accepted, but the code 201 in the body marks it as an initial one.
    QCOMPARE(login(*client, "张三", "reset").answer.body["code"], 201);
    QCOMPARE(
        BackendProcess::run({"account", "set-password", "--data", dir, "nobody"}, "x\n").exitCode,
        1);
}

void BackendProcessTest::dataSurvivesARestart() {
    // Owned by the test and not by a BackendProcess, so the folder outlives the first back end and
    // is there for the second.
    QTemporaryDir dir;
    const QString dataDir = dir.path() + "/data";
    const std::string png = "\x89PNG\r\n\x1a\nkept"s;
    SignedIn session;
    std::string picture;
    {
        // The block ends the first back end and its client before the second opens the same
        // folder. The exit code checked at its end shows an orderly stop.
        BackendProcess first(dataDir);
        QVERIFY2(first.start(), qPrintable(first.lastError()));
        QVERIFY(first.addAccount("keeper", "pw", true));
        auto client = first.client();
        session = signIn(*client, "keeper", "pw").value();
        const auto uploaded =
            client->Post("/api/upload", {{"images", png, "k.png", "application/octet-stream"}});
        QVERIFY(uploaded && uploaded->status == 200);
        // The server names the stored picture, so the name must be taken from its answer to fetch
        // the picture after the restart.
        picture = Json::parse(uploaded->body)["result"][0]["fileName"];
        QCOMPARE(first.stop(), 0);
    }
    BackendProcess second(dataDir);
    QVERIFY2(second.start(), qPrintable(second.lastError()));
    // A new client is needed because the second back end may listen on another free port. It
    // verifies against the CA file in the kept folder.
    auto client = second.client();
    // The same CA, the same session and its paired key, the same picture and log.
    QCOMPARE(get(*client, "/manager/agent/support_remote_service", session.token).status, 200);
    QCOMPARE(get(*client, "/" + picture).text, png);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const ApiAnswer log = postJson(*client, "/manager/logcat",
                                   Json{{"start", today.toStdString() + " 00:00:00"},
                                        {"end", today.toStdString() + " 23:59:59"}},
                                   session.token);
    // Opens only with the key paired at the sign-in to the first back end, so success shows that
    // the key survived along with the token. The upload was made before the restart, so finding
    // its path shows the same for the log.
    const auto plain = openSecuredResult(log.body["result"], session.sharedKey);
    QVERIFY(plain);
    QVERIFY(plain->find("/api/upload") != std::string::npos);
}

void BackendProcessTest::certificateVerifies_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("trustBackendCa");
    QTest::addColumn<bool>("accepted");
    // The certificate has to cover both the address and the name.
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true << true;
    QTest::newRow("localhost") << "localhost" << true << true;
    QTest::newRow("without the back end's CA") << "127.0.0.1" << false << false;
}

void BackendProcessTest::certificateVerifies() {
    QFETCH(QString, host);
    QFETCH(bool, trustBackendCa);
    QFETCH(bool, accepted);
    BackendProcess backend;
    QVERIFY2(backend.start(), qPrintable(backend.lastError()));
    std::unique_ptr<httplib::SSLClient> client;
    if (trustBackendCa) {
        client = backend.client(host.toStdString());
    } else {
        client = std::make_unique<httplib::SSLClient>(host.toStdString(), backend.port());
        client->enable_server_certificate_verification(true);  // the system's CAs only
    }
    const auto result = client->Get("/healthz");
    QCOMPARE(bool(result), accepted);
    if (accepted) {
        QCOMPARE(result->status, 200);
    } else {
        // The kind of error matters: a refused connection would also give no result, but would say
        // nothing about the certificate.
        QCOMPARE(result.error(), httplib::Error::SSLServerVerification);
    }
}

void BackendProcessTest::onlyAeadSuites_data() {
    QTest::addColumn<QString>("tls12Cipher");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("AES-GCM") << "ECDHE-ECDSA-AES128-GCM-SHA256" << true;
    QTest::newRow("ChaCha20-Poly1305") << "ECDHE-ECDSA-CHACHA20-POLY1305" << true;
    QTest::newRow("AES-CBC") << "ECDHE-ECDSA-AES128-SHA256" << false;
}

void BackendProcessTest::onlyAeadSuites() {
    QFETCH(QString, tls12Cipher);
    QFETCH(bool, accepted);
    BackendProcess backend;
    QVERIFY2(backend.start(), qPrintable(backend.lastError()));
    auto client = backend.client();
    // A client that speaks TLS 1.2 with this one suite only.
    SSL_CTX* context = client->ssl_context();
    // The cap is essential. The cipher list below governs TLS 1.2 and older only, so without it
    // both sides could agree on TLS 1.3 and the AES-CBC row would connect after all.
    QVERIFY(SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION) == 1);
    QVERIFY(SSL_CTX_set_cipher_list(context, tls12Cipher.toLatin1().constData()) == 1);
    const auto result = client->Get("/healthz");
    QCOMPARE(bool(result), accepted);
}

void BackendProcessTest::privateFilesAreOwnerOnly() {
    BackendProcess backend;
    QVERIFY2(backend.start(), qPrintable(backend.lastError()));
    // Looked at after the start, when the program has created its files.
    for (const char* name : {"ca.key", "server.key", "storage.key", "backend.db"}) {
        struct stat info {};
        QCOMPARE(::stat((backend.dataDir() + "/" + name).toLocal8Bit().constData(), &info), 0);
        // 0077 selects the rights of group and others: mode 0600 leaves 0 and passes, while 0640
        // leaves 040 and fails.
        QVERIFY2((info.st_mode & 0077) == 0, name);
    }
}

void BackendProcessTest::takenPortIsReported() {
    BackendProcess first;
    QVERIFY2(first.start(), qPrintable(first.lastError()));
    // It has a data folder of its own, so the port is the only thing the two back ends compete
    // for.
    BackendProcess second;
    QVERIFY(!second.start(first.port()));
    // The second has exited by itself, so stop() sends nothing and returns the program's own exit
    // code.
    QCOMPARE(second.stop(), 1);
    QVERIFY2(second.lastError().contains("already in use"), qPrintable(second.lastError()));
    // The failed start must not disturb the back end that holds the port.
    QCOMPARE(get(*first.client(), "/healthz").status, 200);
}

void BackendProcessTest::stopsCleanly_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void BackendProcessTest::stopsCleanly() {
    QFETCH(int, signal);
    BackendProcess backend;
    QVERIFY2(backend.start(), qPrintable(backend.lastError()));
    // Makes sure the server is really answering before the signal comes, so that the test covers a
    // stop while serving.
    QCOMPARE(get(*backend.client(), "/healthz").status, 200);
    QCOMPARE(backend.stop(signal), 0);
    // stop() has already read the error output, and standardError() returns that collected text.
    QVERIFY(backend.standardError().contains("stopped"));
}

AGENT_TEST_MAIN(BackendProcessTest, Core)
#include "backend_process_test.moc"
