// The stored login state and the bindings under it, against the real
// libagent_security.so.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "agent_security/agent_security.h"
#include "agent_security/agent_security_bindings.h"
#include "navigator.h"
#include "preferences_store.h"
#include "route_config.h"
#include "security/ecdh.h"
#include "test_main.h"

using namespace agent;

// Checks RouteConfig, ECDH and the security functions together, with one preferences file under
// them. QtTest runs the slots in the order they are declared, and the first test depends on that.
// RouteConfig and ECDH hold their state statically, so cleanup resets it after each test: stored
// entries, token, share key, crypt object and key pair.
class SessionStoreTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> store_;

    QString preferencesFile() const { return dir_.filePath("preferences.ini"); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        store_ = std::make_unique<PreferencesStore>(preferencesFile());
        RouteConfig::setPreferences(store_.get());
    }
    void cleanup() { RouteConfig::clearAll(); }
    // Detaches RouteConfig before store_ is destroyed with the fixture, so it is not left with a
    // dangling pointer.
    void cleanupTestCase() { RouteConfig::setPreferences(nullptr); }

    // Must run first: nothing before it may have touched the library.
    void readingAnUnwrittenPreferenceDoesNotLoadTheLibrary() {
        QVERIFY(!isSecurityLibraryLoaded());
        // An absent entry has to give an empty token without being passed through the library's
        // read transform, which would load it.
        QCOMPARE(RouteConfig::token(), QString());
        QVERIFY(!RouteConfig::currentShareKey().has_value());
        QVERIFY(!isSecurityLibraryLoaded());
    }

    void storedValuesRoundTripButNeverInTheClear() {
        const QString token = QStringLiteral("token-1f3a9c");
        const QString key = QStringLiteral("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
        RouteConfig::storeToken(token);
        RouteConfig::storeShareKey(key);

        QFile file(preferencesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        // The raw bytes are searched, so a value written unprotected under any entry of the file
        // would be found.
        QVERIFY(!onDisk.contains(token.toUtf8()));
        QVERIFY(!onDisk.contains(key.toUtf8()));

        // A second store over the same file reads what the first wrote.
        PreferencesStore reopened(preferencesFile());
        QCOMPARE(security::transformReadProp(reopened.value("token")), token);
        QCOMPARE(RouteConfig::token(), token);
        QCOMPARE(RouteConfig::currentShareKey().value(), key);
        QCOMPARE(RouteConfig::currentCrypt()->secretKey(), key);
    }

    void reloadWithoutStoredSecretKeepsTheKeyInMemory() {
        const QString key = QStringLiteral("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
        RouteConfig::storeShareKey(key);
        // Takes the key off the disk behind RouteConfig's back, so that reload finds no entry for
        // it. The copy in memory has to survive, and so does the crypt object built on it.
        store_->remove("secret");
        RouteConfig::reload();
        QCOMPARE(RouteConfig::currentShareKey().value(), key);
        QCOMPARE(RouteConfig::currentCrypt()->secretKey(), key);
    }

    void clearAllEmptiesEverything() {
        RouteConfig::storeToken("t");
        RouteConfig::storeShareKey("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
        RouteConfig::clearAll();
        QVERIFY(store_->keys().isEmpty());
        QCOMPARE(RouteConfig::token(), QString());
        QVERIFY(!RouteConfig::currentShareKey().has_value());
        QVERIFY(RouteConfig::currentCrypt() == nullptr);
    }

    void clearingTwiceReleasesTheInstanceOnce() {
        ECDH::createSecret();
        QVERIFY(ECDH::instanceHandle() != 0);
        // The counter covers the whole process and earlier tests have released instances too, so
        // only the difference counts.
        const int before = security::releasedInstanceCount();
        RouteConfig::clearAll();
        RouteConfig::clearAll();
        // The first clearAll releases the pair and sets the handle to 0; the second finds 0 and
        // releases nothing. The count grows by 1, not 2.
        QCOMPARE(security::releasedInstanceCount(), before + 1);
        QCOMPARE(ECDH::instanceHandle(), std::uint64_t{0});
    }

    void aSecondCreateSecretGivesANewPublicKey() {
        const QString first = ECDH::createSecret();
        const QString second = ECDH::createSecret();
        QCOMPARE(first.size(), 44);
        QVERIFY(first != second);
    }

    void handleZeroFailsWithoutCallingTheLibrary() {
        RouteConfig::clearAll();
        // Wrapping each lambda in std::function gives the list one element type, which the braces
        // need. The first two calls pass 0 themselves; the third uses ECDH's own handle, which
        // clearAll has just set to 0.
        for (const auto& call : {std::function<void()>([] { security::exportPubKey(0); }),
                                 std::function<void()>([] { security::sharedKey(0, "x"); }),
                                 std::function<void()>([] { ECDH::sharedKey("x"); })}) {
            try {
                call();
                // Reached only when the call returned without throwing.
                QFAIL("expected an error");
            } catch (const SecurityError& error) {
                QCOMPARE(error.message(), QStringLiteral("ptrAddress is nullptr"));
            }
        }
    }

    void bothSidesAgreeOnTheSharedKey() {
        // The peer's pair is made directly through the library functions and our own through ECDH.
        // Each side then combines its own handle with the other's public key, and both have to
        // arrive at the same string.
        const std::uint64_t peer = security::instance();
        const QString peerPublic = security::exportPubKey(peer);
        const QString ownPublic = ECDH::createSecret();
        const QString ours = ECDH::sharedKey(peerPublic);
        const QString theirs = security::sharedKey(peer, ownPublic);
        // ECDH does not know this handle, so cleanup would not release it. It goes only after its
        // last use in sharedKey.
        security::releaseInstance(peer);
        QCOMPARE(ours.size(), 44);
        QCOMPARE(ours, theirs);
        const AesGcmCrypt crypt(ours);
        // Non-ASCII text also shows that the conversion to bytes and back keeps the characters.
        QCOMPARE(crypt.decryptString(crypt.encryptString("你好")), QStringLiteral("你好"));
    }

    void anUnusablePeerKeyReachesTheCaller() {
        ECDH::createSecret();
        QVERIFY_THROWS_EXCEPTION(SecurityError, ECDH::sharedKey("not a key"));
    }

    // A repeated sign-out finds nothing to clear and leaves the key pair of
    // the login page already on screen alone.
    void callLogoutWithNothingStoredKeepsTheKeyPair() {
        RouteConfig::storeToken("t");
        RouteConfig::callLogout();
        ECDH::createSecret();
        const std::uint64_t loginPagePair = ECDH::instanceHandle();
        RouteConfig::callLogout();
        // If callLogout cleared regardless of what is stored, the handle would now be 0 and the
        // login page would have lost its pair.
        QCOMPARE(ECDH::instanceHandle(), loginPagePair);
    }

    void refusalsOfEndedSessionsEndNothing() {
        RouteConfig::storeToken("t");
        // Remembers the session a request belongs to, so that a late refusal can be told from one
        // of the current session.
        const auto first = RouteConfig::generation();
        QVERIFY(RouteConfig::mayEnd(first));
        RouteConfig::beginEnding();
        // Refused as soon as the ending begins, before anything is cleared, so a second refusal
        // cannot start another logout.
        QVERIFY(!RouteConfig::mayEnd(first));
        RouteConfig::clearAll();
        RouteConfig::storeToken("t2");
        // A new session does not make the old number valid again: the first is still refused while
        // the current one is accepted.
        QVERIFY(!RouteConfig::mayEnd(first));
        QVERIFY(RouteConfig::mayEnd(RouteConfig::generation()));
    }

    // The token and key, even in their protected form, are the owner's only.
    void thePreferencesFileIsPrivate() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("agent-console");
        QDir().mkpath(folder);
        // Qt gives owner, user, group and others one hex digit each, so 0x7755 lets group and
        // others read and enter the folder.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
        const QString path = folder + "/preferences.ini";
        {
            // The inner block closes the file before its permissions are changed. The store thus
            // meets an existing file that is too open, not one it creates.
            QFile loose(path);
            QVERIFY(loose.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(path, QFileDevice::Permissions(0x6644));
        PreferencesStore store(path);
        store.setValue("token", "protected");
        store.setValue("secret", "protected too");
        const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto ownerFolder = ownerFile | QFileDevice::ExeOwner;
        // The User bits are left out on purpose: Qt reports them for whoever runs the test, so
        // they say nothing about group or others.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The file starts as 0x6644, which is 0x6044 under this mask, and has to end as 0x6000.
        // The folder likewise goes from 0x7055 to 0x7000.
        QCOMPARE(QFileInfo(path).permissions() & (ownerFile | others), ownerFile);
        QCOMPARE(QFileInfo(folder).permissions() & (ownerFolder | others), ownerFolder);

        // Neither folder on this path exists yet, so the store has to create them, and the new
        // file has to be private from its first write.
        const QString fresh = dir.filePath("new/agent-console/preferences.ini");
        PreferencesStore created(fresh);
        created.setValue("token", "protected");
        QCOMPARE(QFileInfo(fresh).permissions() & (ownerFile | others), ownerFile);
    }

    void callLogoutWithoutNavigatorOnlyClears() {
        // States the precondition: with a Navigator mounted, callLogout would also push the login
        // page.
        QVERIFY(Navigator::mounted() == nullptr);
        RouteConfig::storeToken("t");
        RouteConfig::callLogout();
        QVERIFY(store_->keys().isEmpty());
    }

    void aMissingLibraryIsAnErrorWithTheLoadersMessage() {
        // Built outside the try block because construction does not load anything; the failure
        // comes with the first call.
        AgentSecurityBindings missing("libagent_security_missing.so");
        try {
            missing.instance();
            QFAIL("expected an error");
        } catch (const SecurityError& error) {
            QVERIFY2(error.message().contains("libagent_security_missing.so"),
                     qPrintable(error.message()));
        }
    }
};

AGENT_TEST_MAIN(SessionStoreTest, Core)
#include "session_store_test.moc"
