// The first screen, the route table and the forced logout's navigation.
#include <QTemporaryDir>
#include <QtTest>

#include "agent_security/agent_security.h"
#include "navigator.h"
#include "preferences_store.h"
#include "route_config.h"
#include "test_main.h"

using namespace agent;

namespace {
const QString kKey = QStringLiteral("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
}

// Drives the static RouteConfig over one PreferencesStore in a temporary folder, with a local
// Navigator where a page stack matters. RouteConfig reaches that Navigator although no test hands
// it over, so each test builds its own and lets it go at the end of its scope.
class RoutingTest : public QObject {
    Q_OBJECT

  private:
    // Declared before store_ so that it is destroyed after it: the folder outlives the store that
    // keeps its file there.
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> store_;

  private slots:
    void initTestCase() {
        store_ = std::make_unique<PreferencesStore>(dir_.filePath("preferences.ini"));
        // Only a bare pointer is passed. The fixture keeps ownership, so store_ has to live as
        // long as RouteConfig is used.
        RouteConfig::setPreferences(store_.get());
    }
    // QtTest runs this after each data row too, so a token stored by one row cannot decide the
    // next one.
    void cleanup() { RouteConfig::clearAll(); }

    void firstScreen_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("route");
        QTest::newRow("token and key") << "tk" << kKey << "/home";
        QTest::newRow("token only") << "tk"
                                    << ""
                                    << "/login";
        QTest::newRow("key only") << "" << kKey << "/login";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "/login";
    }
    void firstScreen() {
        QFETCH(QString, token);
        QFETCH(QString, key);
        QFETCH(QString, route);
        // Written as a previous run would have left them: only on disk.
        store_->setValue("token", security::transformWriteProp(token));
        store_->setValue("secret", security::transformWriteProp(key));
        // Neither storeToken nor storeShareKey ran, so the route has to come from the two stored
        // entries.
        QCOMPARE(RouteConfig::initialRouteName(), route);
    }

    void routeTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("page");
        QTest::newRow("home") << "/home" << QVariant() << "home/HomePage.qml";
        QTest::newRow("login") << "/login" << QVariant() << "login/LoginPage.qml";
        QTest::newRow("hospital with argument")
            << "/hospital" << QVariant(QStringLiteral("h")) << "hospital/HospitalDetails.qml";
        // The same name as the row above: without its argument the hospital page falls back to the
        // unknown page instead of opening empty.
        QTest::newRow("hospital without argument")
            << "/hospital" << QVariant() << "ui/UnknownRoutePage.qml";
        QTest::newRow("unknown") << "/nowhere" << QVariant() << "ui/UnknownRoutePage.qml";
        QTest::newRow("case matters") << "/Home" << QVariant() << "ui/UnknownRoutePage.qml";
    }
    void routeTable() {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QString, page);
        const RoutePage route = RouteConfig::generateRoute(name, argument);
        // Only the tail of the URL is compared, so "/home" has to end with
        // "/AgentConsole/home/HomePage.qml" whatever precedes it.
        QVERIFY2(route.source.toString().endsWith("/AgentConsole/" + page),
                 qPrintable(route.source.toString()));
        // No Navigator took this page over, so the test frees the view model itself.
        delete route.viewModel;
    }

    void pushingLoginRemovesTheTokenEvenDuringASession() {
        RouteConfig::storeToken("tk");
        RouteConfig::storeShareKey(kKey);
        Navigator navigator(nullptr);
        navigator.pushNamed(kHomeRoute);
        navigator.pushNamed(kLoginRoute);
        // Opening the login page drops the token alone; the share key stays, unlike after
        // callLogout, which leaves no entry at all.
        QVERIFY(!store_->contains("token"));
        QVERIFY(store_->contains("secret"));
    }

    void callLogoutShowsLoginAbovePagesDeepInTheStack() {
        Navigator navigator(nullptr);
        // The home page opens within a session: its first requests need the token.
        RouteConfig::storeToken("tk");
        navigator.pushNamed(kHomeRoute);
        navigator.pushNamed(kHospitalRoute, QStringLiteral("h"));
        RouteConfig::callLogout();
        // Login goes on top and the pages below stay: home, hospital, login.
        QCOMPARE(navigator.routeNames(), (QStringList{kHomeRoute, kHospitalRoute, kLoginRoute}));
        QVERIFY(store_->keys().isEmpty());
    }

    void twoForcedLogoutsShowOneLoginPage() {
        Navigator navigator(nullptr);
        RouteConfig::storeToken("tk");
        navigator.pushNamed(kHomeRoute);
        RouteConfig::callLogout();
        RouteConfig::callLogout();
        // The second logout adds nothing: the stack is home, login and not home, login, login.
        QCOMPARE(navigator.routeNames(), (QStringList{kHomeRoute, kLoginRoute}));
    }

    void popReportsTheResultToThePusher() {
        Navigator navigator(nullptr);
        RouteConfig::storeToken("tk");
        navigator.pushNamed(kHomeRoute);
        auto closed = navigator.pushNamed(kHospitalRoute, QStringLiteral("h"));
        navigator.pop(QVariant(true));
        // The result may arrive through the event loop, so the test waits for it before reading
        // the value.
        QTRY_VERIFY(closed.isFinished());
        QCOMPARE(closed.value(), QVariant(true));
        QCOMPARE(navigator.routeNames(), QStringList{kHomeRoute});
    }

    void replaceKeepsTheDepth() {
        Navigator navigator(nullptr);
        navigator.pushNamed(kLoginRoute);
        // Stored after the login page is pushed, because that push removes the token.
        RouteConfig::storeToken("tk");
        navigator.replaceNamed(kHomeRoute);
        QCOMPARE(navigator.routeNames(), QStringList{kHomeRoute});
    }
};

AGENT_TEST_MAIN(RoutingTest, Core)
#include "routing_test.moc"
