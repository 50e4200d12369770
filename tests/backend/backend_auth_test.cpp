// Sign-in, activation, pairing, the token check and logout against a real
// agent-backend process.
#include <QtTest>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

// One text for a wrong password and an unknown account, so the answer does not tell which accounts
// exist.
const std::string kWrongCredentials = "用户名或密码错误";

// Gives "" where the result is not an object or the value is not a string, null included, so a
// step that went wrong shows as an empty text in the checks.
std::string resultText(const ApiAnswer& answer, const char* key) {
    const Json& result = answer.body["result"];
    return result.is_object() && result[key].is_string() ? result[key].get<std::string>() : "";
}

}  // namespace

// The tests share one back-end process and one client. Those that need an account add one under a
// name of its own, because spent initial passwords, sessions and sign-in waits stay in the process
// from one test to the next.
class BackendAuthTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void initialPasswordLeadsThroughActivation();
    void activationRefusesWrongInitialPassword();
    void newPasswordsMustBeHardToGuess_data();
    void newPasswordsMustBeHardToGuess();
    void textsOverTheLimitsAreRefused_data();
    void textsOverTheLimitsAreRefused();
    void failedSignInsAreRefusedAndSlowedDown_data();
    void failedSignInsAreRefusedAndSlowedDown();
    void pairing_data();
    void pairing();
    void managerRoutesNeedAValidToken_data();
    void managerRoutesNeedAValidToken();
    void newerSignInReplacesTheSession();
    void logoutEndsTheSession();
    void remoteServiceFlagsComeFromSettings();

  private:
    BackendProcess backend_;
    // Declared after backend_, so it is destroyed first, before the process it talks to.
    std::unique_ptr<httplib::SSLClient> client_;
};

void BackendAuthTest::initTestCase() {
    // When initTestCase fails, QtTest runs none of the tests, so they may rely on a started back
    // end and a client.
    QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
    client_ = backend_.client();
}

void BackendAuthTest::initialPasswordLeadsThroughActivation() {
    // The last argument says whether the password already is the account's own. With false,
    // signing in leads to activation; the tests that pass true get a session straight away.
    QVERIFY(backend_.addAccount("newcomer", "initial-pw", false));

    const LoginAttempt first = login(*client_, "newcomer", "initial-pw");
    QCOMPARE(first.answer.status, 200);
    // The HTTP status and the code in the body differ here: the request went well (200), while 201
    // says that the password has to be changed first.
    QCOMPARE(first.answer.body["code"], 201);
    QCOMPARE(first.answer.body["success"], true);
    QCOMPARE(first.answer.body["result"]["changePasswordNeeded"], true);
    const std::string rayId = resultText(first.answer, "rayId");
    QVERIFY(rayId.size() >= 32);  // 128 random bits

    // A fresh key pair for the exchange: the public half goes out as accessKey, and the private
    // half, with the accessKey of the answer, gives the shared key below.
    const auto keys = agent_crypto::generateX25519().value();
    const ApiAnswer activated = postJson(*client_, "/api/admin/activate/" + rayId,
                                         Json{{"initialPassword", "initial-pw"},
                                              {"newPassword", "own-pass-9"},
                                              {"accessKey", agent_crypto::publicKeyBase64(keys)}});
    QCOMPARE(activated.status, 200);
    QCOMPARE(activated.body["code"], 200);
    const Json& result = activated.body["result"];
    // Compares the first two keys by position, so the order in which the answer lists them counts
    // as well as their names.
    QCOMPARE(std::vector<std::string>({result.begin().key(), std::next(result.begin()).key()}),
             std::vector<std::string>({"token", "changePasswordNeeded"}));
    QCOMPARE(result["changePasswordNeeded"], false);
    QVERIFY(result["permission"].is_string());
    QVERIFY(resultText(activated, "token").size() >= 32);
    const auto key = agent_crypto::deriveSharedKeyBase64(keys, resultText(activated, "accessKey"));
    QVERIFY(key);
    // AES-GCM checks what it decrypts, so diff opens only if both sides derived the same key. A
    // text that is not empty shows that the exchange worked.
    QVERIFY(!agent_crypto::aesGcmDecrypt(resultText(activated, "diff"), *key).empty());

    // The rayId is spent, the initial password is gone, the new one signs in.
    const ApiAnswer again = postJson(*client_, "/api/admin/activate/" + rayId,
                                     Json{{"initialPassword", "own-pass-9"},
                                          {"newPassword", "another-pass-2"},
                                          {"accessKey", agent_crypto::publicKeyBase64(keys)}});
    // The second try gave the password the account has by now, and a new one that keeps the rules,
    // so what is refused is the spent rayId.
    QCOMPARE(again.status, 400);
    QCOMPARE(login(*client_, "newcomer", "initial-pw").answer.status, 400);
    const LoginAttempt signedIn = login(*client_, "newcomer", "own-pass-9");
    QCOMPARE(signedIn.answer.body["code"], 200);
    QVERIFY(sharedKeyOf(signedIn));
}

void BackendAuthTest::activationRefusesWrongInitialPassword() {
    QVERIFY(backend_.addAccount("careless", "initial-pw", false));
    const std::string rayId = resultText(login(*client_, "careless", "initial-pw").answer, "rayId");
    const auto keys = agent_crypto::generateX25519().value();
    // The new password keeps the rules and the rayId is fresh, which leaves the wrong initial
    // password as the only reason to refuse.
    const ApiAnswer refused = postJson(*client_, "/api/admin/activate/" + rayId,
                                       Json{{"initialPassword", "guess"},
                                            {"newPassword", "own-pass-9"},
                                            {"accessKey", agent_crypto::publicKeyBase64(keys)}});
    QCOMPARE(refused.status, 400);
    QCOMPARE(refused.body["success"], false);
    QCOMPARE(refused.message(), std::string("初始密码错误"));
    // Still on the initial password.
    QCOMPARE(login(*client_, "careless", "initial-pw").answer.body["code"], 201);
}

// A new password has at least eight characters (code points, not bytes) and
// is none of the commonest ones; a refused one leaves the initial password
// and the activation id as they were.
void BackendAuthTest::newPasswordsMustBeHardToGuess_data() {
    QTest::addColumn<QString>("newPassword");
    // An empty message marks a password that has to be accepted.
    QTest::addColumn<QString>("message");
    QTest::newRow("seven characters") << "seven77"
                                      << "新密码至少需要8个字符";
    // Each of these characters takes three bytes in UTF-8, so a check that counted bytes would see
    // 21 and let the seven characters pass.
    QTest::newRow("seven Chinese characters, 21 bytes")
        << QString(7, QChar(0x5bc6)) << "新密码至少需要8个字符";
    // Nine characters are long enough; it is refused because it is compared in lower case and so
    // matches "password1".
    QTest::newRow("a common one, in capitals") << "PASSWORD1"
                                               << "新密码过于常见，请换一个不易猜到的密码";
    QTest::newRow("eight Chinese characters") << QString(8, QChar(0x5bc6)) << "";
    QTest::newRow("an uncommon one") << "plum-cart-41"
                                     << "";
}

void BackendAuthTest::newPasswordsMustBeHardToGuess() {
    QFETCH(QString, newPassword);
    QFETCH(QString, message);
    // The row's tag makes the account name, because an accepted row uses up the initial password
    // of its account.
    const std::string name = std::string("rules ") + QTest::currentDataTag();
    QVERIFY(backend_.addAccount(QString::fromStdString(name), "initial-pw", false));
    const std::string rayId = resultText(login(*client_, name, "initial-pw").answer, "rayId");
    QVERIFY(!rayId.empty());
    const auto keys = agent_crypto::generateX25519().value();
    const auto activate = [&] {
        return postJson(*client_, "/api/admin/activate/" + rayId,
                        Json{{"initialPassword", "initial-pw"},
                             {"newPassword", newPassword.toStdString()},
                             {"accessKey", agent_crypto::publicKeyBase64(keys)}});
    };
    const ApiAnswer answer = activate();
    if (message.isEmpty()) {
        QCOMPARE(answer.body["code"], 200);
        // Signing in with the new password shows that it was stored, which the activation's own
        // answer does not prove.
        QCOMPARE(login(*client_, name, newPassword.toStdString()).answer.body["code"], 200);
        return;
    }
    QCOMPARE(answer.status, 400);
    QCOMPARE(QString::fromStdString(answer.message()), message);
    // The code 201, not 200, shows that the account still waits for its activation.
    QCOMPARE(login(*client_, name, "initial-pw").answer.body["code"], 201);
}

// The sign-in fields hold 64 characters (not bytes); longer texts are refused
// with their own message before any password is hashed, and count as no
// failed attempt.
void BackendAuthTest::textsOverTheLimitsAreRefused_data() {
    QTest::addColumn<bool>("activating");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("message");
    // One character past the limit, and 195 bytes in UTF-8.
    const QString long65 = QString(65, QChar(0x5bc6));  // 密 ×65
    QTest::newRow("account name") << false << long65 << "pw"
                                  << ""
                                  << "用户名不能超过64个字";
    QTest::newRow("password") << false << "" << long65 << ""
                              << "密码不能超过64个字";
    // The new password here is a valid one, so the message can only be about the initial password.
    QTest::newRow("initial password") << true << "" << long65 << "own-pass-9"
                                      << "密码不能超过64个字";
    QTest::newRow("new password") << true << ""
                                  << "initial-pw" << long65 << "新密码不能超过64个字";
}

void BackendAuthTest::textsOverTheLimitsAreRefused() {
    QFETCH(bool, activating);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, newPassword);
    QFETCH(QString, message);
    // An account of its own per row (empty account column: that account).
    const std::string name = std::string("limits ") + QTest::currentDataTag();
    QVERIFY(backend_.addAccount(QString::fromStdString(name), "initial-pw", false));
    if (account.isEmpty()) account = QString::fromStdString(name);
    ApiAnswer refused;
    // Activation needs a rayId, which comes from a sign-in with the right password; the text that
    // is too long goes out only in the activation request.
    if (activating) {
        const std::string rayId = resultText(login(*client_, name, "initial-pw").answer, "rayId");
        QVERIFY(!rayId.empty());
        const auto keys = agent_crypto::generateX25519().value();
        refused = postJson(*client_, "/api/admin/activate/" + rayId,
                           Json{{"initialPassword", password.toStdString()},
                                {"newPassword", newPassword.toStdString()},
                                {"accessKey", agent_crypto::publicKeyBase64(keys)}});
    } else {
        refused = login(*client_, account.toStdString(), password.toStdString()).answer;
    }
    QCOMPARE(refused.status, 400);
    QCOMPARE(QString::fromStdString(refused.message()), message);
    // 64 characters pass the limit and reach the password check.
    const std::string long64 = QString(64, QChar(0x5bc6)).toStdString();
    // These 64 characters are 192 bytes, so a limit counted in bytes would refuse them with the
    // other message. This try does count as a failed one, but the first three bring no wait, so
    // the sign-in below is still answered.
    QCOMPARE(login(*client_, name, long64).answer.message(), kWrongCredentials);
    // Nothing was changed or slowed down: the initial password still leads on.
    QCOMPARE(login(*client_, name, "initial-pw").answer.body["code"], 201);
}

void BackendAuthTest::failedSignInsAreRefusedAndSlowedDown_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing account") << "guarded" << true;
    // No account is added for this row. It has to get the same answers and the same waits as the
    // existing one, or the difference would tell whether an account exists.
    QTest::newRow("unknown account") << "nobody" << false;
}

void BackendAuthTest::failedSignInsAreRefusedAndSlowedDown() {
    QFETCH(QString, account);
    QFETCH(bool, exists);
    if (exists) QVERIFY(backend_.addAccount(account, "right-pw", true));
    const std::string name = account.toStdString();

    // The first failures cost nothing; the answer is not a session expiry.
    for (int i = 0; i < 3; ++i) {
        const ApiAnswer failed = login(*client_, name, "wrong").answer;
        QCOMPARE(failed.status, 400);
        QCOMPARE(failed.body["success"], false);
        QCOMPARE(failed.message(), kWrongCredentials);
        QVERIFY(failed.body["result"].is_null());
        QCOMPARE(failed.header("Retry-After"), std::string());
    }
    // The fourth failure is still checked and refused in the usual way, but its answer starts a
    // wait: Retry-After gives one second.
    const ApiAnswer fourth = login(*client_, name, "wrong").answer;
    QCOMPARE(fourth.message(), kWrongCredentials);
    QCOMPARE(fourth.header("Retry-After"), std::string("1"));

    // While the wait lasts even the right password is not checked.
    const ApiAnswer blocked = login(*client_, name, "right-pw").answer;
    QCOMPARE(blocked.status, 429);
    QCOMPARE(blocked.body["success"], false);
    QVERIFY(!blocked.message().empty());

    // After the wait, the next failure doubles it. (Not QTRY: every attempt
    // changes the server's state, and QTRY evaluates its condition again.)
    QDeadlineTimer deadline(5000);
    ApiAnswer fifth = login(*client_, name, "wrong").answer;
    // Tries again every 50 ms while the wait lasts. If it outlasts the five seconds, the loop ends
    // with a 429 and the status check below fails.
    while (fifth.status == 429 && !deadline.hasExpired()) {
        QTest::qWait(50);
        fifth = login(*client_, name, "wrong").answer;
    }
    QCOMPARE(fifth.status, 400);
    // Tries turned away with 429 do not count as failures: however many the loop made, the wait
    // has doubled once, from one second to two.
    QCOMPARE(fifth.header("Retry-After"), std::string("2"));
}

void BackendAuthTest::pairing_data() {
    QTest::addColumn<bool>("rightOrigin");
    QTest::newRow("proof accepted") << true;
    QTest::newRow("wrong origin refused") << false;
}

// Both rows sign in properly and hold a valid token and key; they differ only in the proof they
// send, so any other outcome comes from that.
void BackendAuthTest::pairing() {
    QFETCH(bool, rightOrigin);
    const std::string account = rightOrigin ? "pairer" : "impostor";
    QVERIFY(backend_.addAccount(QString::fromStdString(account), "pw", true));
    const LoginAttempt attempt = login(*client_, account, "pw");
    const auto key = sharedKeyOf(attempt).value();
    const std::string token = resultText(attempt.answer, "token");
    // The back end sends the challenge encrypted as diff. Sending it back in plain text as origin
    // proves that the client holds the shared key.
    const std::string challenge =
        agent_crypto::aesGcmDecrypt(resultText(attempt.answer, "diff"), key);
    QVERIFY(!challenge.empty());
    // Goes out encrypted as newSecret and has to come back in plain text, which proves that the
    // back end holds the key too.
    const std::string originText = "0f8c1d5e-7a2b-4c3d-9e8f-1a2b3c4d5e6f";

    const ApiAnswer paired =
        postJson(*client_, "/manager/pair",
                 Json{{"origin", rightOrigin ? challenge : challenge + "x"},
                      {"newSecret", agent_crypto::aesGcmEncrypt(originText, key)}},
                 token);
    QCOMPARE(paired.status, 200);
    QCOMPARE(paired.body["success"], true);
    // A wrong proof is no failed request: status and success are as for a right one, and only
    // validate tells them apart.
    QCOMPARE(paired.body["result"]["validate"], rightOrigin);
    QCOMPARE(resultText(paired, "origin"), rightOrigin ? originText : std::string());

    // Secured results need a paired key.
    const ApiAnswer secured =
        postJson(*client_, "/manager/logcat",
                 Json{{"start", "2024-01-01 00:00:00"}, {"end", "2024-01-01 23:59:59"}}, token);
    if (rightOrigin) {
        QCOMPARE(secured.status, 200);
        QVERIFY(openSecuredResult(secured.body["result"], key));
    } else {
        // The answer is 403 and not 401: the token is valid, but its key was never paired.
        QCOMPARE(secured.status, 403);
        QCOMPARE(secured.body["success"], false);
        QCOMPARE(secured.message(), std::string("加密通信未建立，请重新登录"));
    }
}

void BackendAuthTest::managerRoutesNeedAValidToken_data() {
    QTest::addColumn<QString>("authorization");
    QTest::addColumn<QString>("message");
    // A null QString stands for sending no Authorization header at all.
    QTest::newRow("no header") << QString() << "请先登录";
    QTest::newRow("other scheme") << "Bearer abc"
                                  << "请先登录";
    // The scheme is the right one here, so the token itself is looked up, and the message speaks
    // of an expired sign-in instead of a missing one.
    QTest::newRow("unknown token") << "MgrAgent 0123456789abcdef"
                                   << "登录已失效，请重新登录";
}

void BackendAuthTest::managerRoutesNeedAValidToken() {
    QFETCH(QString, authorization);
    QFETCH(QString, message);
    httplib::Headers headers;
    if (!authorization.isEmpty()) headers.emplace("Authorization", authorization.toStdString());
    for (const char* path : {"/manager/agent/support_remote_service", "/manager/logout"}) {
        // Logging out is a POST and the flag a GET; the token check has to answer both alike.
        const auto result = std::string(path).ends_with("logout")
                                ? client_->Post(path, headers, "", "application/json")
                                : client_->Get(path, headers);
        // The result is empty when no HTTP answer arrived, and must not be dereferenced then.
        QVERIFY(result);
        QCOMPARE(result->status, 401);
        const Json body = Json::parse(result->body);
        QCOMPARE(body["code"], 401);
        QCOMPARE(body["success"], false);
        QCOMPARE(QString::fromStdString(body["message"].get<std::string>()), message);
    }
}

void BackendAuthTest::newerSignInReplacesTheSession() {
    QVERIFY(backend_.addAccount("twice", "pw", true));
    const auto first = signIn(*client_, "twice", "pw");
    const auto second = signIn(*client_, "twice", "pw");
    QVERIFY(first && second);

    const ApiAnswer replaced = get(*client_, "/manager/agent/support_remote_service", first->token);
    // A status of its own, apart from the 401 of an unknown token, lets a client tell the user
    // that the account was signed in elsewhere.
    QCOMPARE(replaced.status, 441);
    QCOMPARE(replaced.body["code"], 441);
    QCOMPARE(replaced.body["success"], false);
    QCOMPARE(replaced.message(), std::string("您的帐号已在其他地方登录，请重新登录"));
    QCOMPARE(get(*client_, "/manager/agent/support_remote_service", second->token).status, 200);
}

void BackendAuthTest::logoutEndsTheSession() {
    QVERIFY(backend_.addAccount("leaver", "pw", true));
    const auto session = signIn(*client_, "leaver", "pw");
    QVERIFY(session);
    const ApiAnswer loggedOut =
        send(*client_, "POST", "/manager/logout", {}, "application/json", session->token);
    QCOMPARE(loggedOut.status, 200);
    QCOMPARE(loggedOut.body["success"], true);
    // The token is now refused like an unknown one, with 401; the 441 is for a session that a
    // newer sign-in replaced.
    QCOMPARE(get(*client_, "/manager/inquiry/support_remote_service", session->token).status, 401);
}

void BackendAuthTest::remoteServiceFlagsComeFromSettings() {
    // A process of its own, because the settings file has to be in place before the back end
    // starts, and the shared one is already running.
    BackendProcess configured;
    QDir().mkpath(configured.dataDir());
    QFile conf(configured.dataDir() + "/backend.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("# no remote agency service here\nagent_remote_service = false\n");
    // Writes out what QFile still buffers, so the back end finds the whole file when it starts.
    conf.close();
    QVERIFY2(configured.start(), qPrintable(configured.lastError()));
    QVERIFY(configured.addAccount("flags", "pw", true));
    auto client = configured.client();
    const auto session = signIn(*client, "flags", "pw");
    QVERIFY(session);
    QCOMPARE(get(*client, "/manager/agent/support_remote_service", session->token).body["result"],
             false);
    // The file says nothing about this flag, so it keeps its default, true; turning off the agent
    // service leaves the inquiry service alone.
    QCOMPARE(get(*client, "/manager/inquiry/support_remote_service", session->token).body["result"],
             true);
}

AGENT_TEST_MAIN(BackendAuthTest, Core)
#include "backend_auth_test.moc"
