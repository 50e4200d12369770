// A console restarted with a session that was replaced by a newer sign-in
// elsewhere, against the real back end: its first requests are refused with
// 441, the login page comes, and signing in there works.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "backend_process.h"
#include "global_config.h"
#include "home/home_view_model.h"
#include "login/login_view_model.h"
#include "navigator.h"
#include "network/http_transport.h"
#include "preferences_store.h"
#include "route_config.h"
#include "test_main.h"

using namespace agent;

class SessionE2eTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir directory_;
    std::unique_ptr<BackendProcess> backend_;
    std::unique_ptr<PreferencesStore> store_;

    QString storePath() const { return directory_.filePath("preferences.ini"); }

    // Signs in and pairs without any page around; true once the key is stored.
    static bool signIn(LoginViewModel& login) {
        login.setUserName("demo");
        login.setPassword("demo-pw");
        login.proceed();
        return QTest::qWaitFor([] { return RouteConfig::currentShareKey().has_value(); }, 20000);
    }

    void openStore() {
        store_ = std::make_unique<PreferencesStore>(storePath());
        RouteConfig::setPreferences(store_.get());
    }

  private slots:
    void initTestCase() {
        backend_ = std::make_unique<BackendProcess>();
        QVERIFY2(backend_->start(), qPrintable(backend_->lastError()));
        QVERIFY(backend_->addAccount("demo", "demo-pw", true));
        backend_->pointConsoleHere();
        GlobalConfig::reload();
    }

    void cleanupTestCase() {
        HttpTransport::clearConnections();
        RouteConfig::clearAll();
        RouteConfig::setPreferences(nullptr);
        store_.reset();
        backend_.reset();
    }

    void aReplacedSessionOnStartLeadsToAWorkingSignIn() {
        openStore();
        {
            LoginViewModel first;
            QVERIFY(signIn(first));
        }
        const QString replacedCopy = directory_.filePath("replaced.ini");
        QVERIFY(QFile::copy(storePath(), replacedCopy));
        RouteConfig::clearAll();
        {
            LoginViewModel newer;  // the same account signs in elsewhere
            QVERIFY(signIn(newer));
        }

        // The console starts again with the replaced session stored.
        RouteConfig::clearAll();
        store_.reset();
        QFile::remove(storePath());
        QVERIFY(QFile::copy(replacedCopy, storePath()));
        openStore();
        Navigator navigator(nullptr);
        QCOMPARE(RouteConfig::initialRouteName(), kHomeRoute);
        navigator.pushNamed(RouteConfig::initialRouteName());
        QTRY_COMPARE_WITH_TIMEOUT(navigator.routeNames(), (QStringList{kHomeRoute, kLoginRoute}),
                                  10000);
        QVERIFY(RouteConfig::token().isEmpty());

        auto* login = qobject_cast<LoginViewModel*>(navigator.topViewModel());
        QVERIFY(login);
        login->setUserName("demo");
        login->setPassword("demo-pw");
        login->proceed();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeViewModel*>(navigator.topViewModel()), 20000);
        QVERIFY(RouteConfig::currentShareKey().has_value());
        QVERIFY(!RouteConfig::token().isEmpty());
    }
};

AGENT_TEST_MAIN(SessionE2eTest, Core)
#include "session_e2e_test.moc"
