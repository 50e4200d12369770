// The unreachable-server banner in the console's window: it shows while the
// back end cannot be reached, says which server, and goes with the next
// answered request, which its retry asks for. Any QML warning fails.
#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/application_window.h"
#include "fake_backend.h"
#include "global_config.h"
#include "home/home_view_model.h"
#include "network/connection_status.h"
#include "network/http_transport.h"
#include "page/list_page_view_model.h"
#include "preferences_store.h"
#include "quick_test_helpers.h"
#include "route_config.h"
#include "test_environment.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

class ConnectionBannerQmlTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir directory_;
    std::unique_ptr<PreferencesStore> store_;
    int port_ = 0;

    // The alerts in the window's accessibility tree, by name.
    static QStringList alertsIn(QQuickWindow* window) {
        QStringList alerts;
        const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node) return;
            if (node->role() == QAccessible::AlertMessage) alerts << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return alerts;
    }

    static QQuickWindow* windowOf(ApplicationWindow& app) {
        return qobject_cast<QQuickWindow*>(app.engine().rootObjects().value(0));
    }

    static void screenshotAt(QQuickWindow& window, const QSize& size, const QString& name) {
        window.resize(size);
        QTRY_COMPARE(window.contentItem()->size(), QSizeF(size));
        QTRY_VERIFY(!stackBusy(&window));
        saveScreenshot(window, name);
    }

  private slots:
    void initTestCase() {
        store_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
        RouteConfig::setPreferences(store_.get());
        RouteConfig::storeToken("token-1");
        RouteConfig::storeShareKey("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
        port_ = unreachablePort();
        qputenv("AGENT_CONSOLE_HOST", "127.0.0.1");
        qputenv("AGENT_CONSOLE_PORT", QByteArray::number(port_));
        qputenv("AGENT_CONSOLE_CA_FILE", testCaFile().toUtf8());
        GlobalConfig::reload();
    }

    void theBannerShowsUntilTheServerAnswersAgain() {
        WarningCapture warnings;
        ApplicationWindow app;
        QVERIFY(app.show());
        QQuickWindow* window = windowOf(app);
        QVERIFY(window);
        auto* home = qobject_cast<HomeViewModel*>(app.navigator().topViewModel());
        QVERIFY(home);

        // Every page's first request finds nobody listening.
        QQuickItem* banner = findItem(window, "connectionBanner");
        QVERIFY(banner);
        QTRY_VERIFY(shownOnScreen(banner));
        QCOMPARE(findItem(window, "connectionBannerText")->property("text").toString(),
                 QStringLiteral("无法连接服务器 127.0.0.1:%1").arg(port_));
        // The pages start below it, not under it.
        QQuickItem* rail = findItem(window, "homeRail");
        QCOMPARE(rail->mapToScene(QPointF(0, 0)).y(), banner->height());
        home->choose(1);
        // The hospital list has failed (the banner's own "重试" shows from
        // the start): its failure text is what the page shows, with no count.
        auto* hospitals = qobject_cast<ListPageViewModel*>(home->pageEntries()[1].viewModel);
        QVERIFY(hospitals);
        QTRY_VERIFY(!hospitals->failureText().isEmpty());
        QTRY_VERIFY(showsText(window, hospitals->failureText()));
        QCOMPARE(findItem(window, "rowCount")->property("text").toString(), QString());
        // For assistive technology the banner is the one alert; the page's
        // failure is its status.
        QCOMPARE(
            alertsIn(window),
            QStringList{findItem(window, "connectionBannerText")->property("text").toString()});
        QAccessibleInterface* failure =
            QAccessible::queryAccessibleInterface(findItem(window, "listFailureText"));
        QVERIFY(failure);
        QCOMPARE(failure->role(), QAccessible::StatusBar);
        QCOMPARE(failure->text(QAccessible::Name), hospitals->failureText());
        screenshotAt(*window, QSize(1280, 800), QStringLiteral("connection-banner-1280x800.png"));
        screenshotAt(*window, QSize(800, 600), QStringLiteral("connection-banner-800x600.png"));

        // The server comes back where it was; the retry loads again what
        // failed, and its answer, whatever it says, clears the banner.
        releaseUnreachablePort();
        FakeBackend backend(QStringLiteral("127.0.0.1"), port_);
        QVERIFY(shownOnScreen(banner));
        clickItem(findItem(window, "connectionBannerRetry"));
        QTRY_VERIFY(!shownOnScreen(banner));
        QVERIFY(!ConnectionStatus::instance().unreachable());
        // Hidden, it is no alert (nor anything else) in the tree.
        QCOMPARE(alertsIn(window), QStringList());
        QVERIFY(backend.requestCount("/manager/hospital/") >= 1);
        QCOMPARE(rail->mapToScene(QPointF(0, 0)).y(), 0.0);
        QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join('\n')));
        HttpTransport::clearConnections();
    }
};

AGENT_TEST_MAIN(ConnectionBannerQmlTest, Gui)
#include "connection_banner_qml_test.moc"
