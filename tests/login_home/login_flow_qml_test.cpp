// Signing in as a user does it, against the real back end: an account on its
// initial password, typed into the window, activated, paired, and then the
// home page with its rail and the sign-out.
#include <QtQml/qqmlextensionplugin.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "app/application_window.h"
#include "backend_process.h"
#include "global_config.h"
#include "network/http_transport.h"
#include "preferences_store.h"
#include "quick_test_helpers.h"
#include "route_config.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

// A QML module that is linked statically is found by the engine only if its plugin is referred to
// from the program. This line is that reference; without it the window's types could not be
// loaded.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

// One long test walks through the whole story, because each step needs the state left by the one
// before: the account can be activated just once, and signing out needs the session that
// activation began. The back end process and the preferences are set up around it, not per test.
class LoginFlowQmlTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the store that keeps its file here: members go in reverse order, so the
    // store is closed before the directory is removed.
    QTemporaryDir directory_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<BackendProcess> backend_;
    QString screenshotDir_;

    QQuickWindow* windowOf(ApplicationWindow& app) {
        return qobject_cast<QQuickWindow*>(app.engine().rootObjects().value(0));
    }

    // The item once it shows and no page transition runs.
    QQuickItem* settled(QQuickWindow* window, const QString& name) {
        QQuickItem* item = nullptr;
        // The item is looked up anew in each round, because it may not exist yet or may be
        // replaced while a page changes. Null comes back when the time runs out, so callers check
        // the result.
        const bool shown = QTest::qWaitFor([&] {
            item = findItem(window, name);
            return shownOnScreen(item) && !stackBusy(window);
        });
        if (!shown) return nullptr;
        // A field that a Loader just made is placed by its layout when the
        // next frame is prepared: until then a click at it lands elsewhere.
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        // An idle window draws no frames, so one is requested explicitly. The spy exists before
        // the request and cannot miss it.
        window->update();
        return QTest::qWaitFor([&] { return frames.count() > 0; }) ? item : nullptr;
    }

    // Whether every outlined field's label has finished moving.
    static bool labelsSettled(QQuickWindow* window) {
        // Walks the item tree level by level, since the labels can sit at any depth. Labels whose
        // grandparent has no "_floating" property are not judged.
        QList<QQuickItem*> items{window->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            items.append(item->childItems());
            if (item->objectName() != QLatin1String("fieldLabel")) continue;
            QQuickItem* field = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
            if (field == nullptr || !field->property("_floating").isValid()) continue;
            // A floating label rests on the border, half its height above.
            const bool floating = field->property("_floating").toBool();
            if (!qFuzzyCompare(item->scale(), floating ? 0.75 : 1.0)) return false;
            // With a label 20 high, the scaled height is 15 and half of it 7.5, so y must be -7.5,
            // give or take half a pixel.
            if (floating && std::abs(item->y() + item->height() * 0.75 / 2) > 0.5) return false;
        }
        return true;
    }

    void screenshot(QQuickWindow* window, const QString& name) {
        // Pictures are taken only when AGENT_SCREENSHOT_DIR is set; otherwise the test runs the
        // same steps without them.
        if (screenshotDir_.isEmpty()) return;
        QTRY_VERIFY(labelsSettled(window) && !stackBusy(window));
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->update();
        QTRY_VERIFY(frames.count() > 0);
        QVERIFY(window->grabWindow().save(QDir(screenshotDir_).filePath(name + ".png")));
    }

  private slots:
    void initTestCase() {
        screenshotDir_ = qEnvironmentVariable("AGENT_SCREENSHOT_DIR");
        store_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
        RouteConfig::setPreferences(store_.get());
        backend_ = std::make_unique<BackendProcess>();
        QVERIFY2(backend_->start(), qPrintable(backend_->lastError()));
        QVERIFY(backend_->addAccount("alice", "initial-pw", false));
        backend_->pointConsoleHere();
        GlobalConfig::reload();
    }
    void cleanupTestCase() {
        // Connections are dropped while their back end still runs, and RouteConfig lets go of the
        // store before the store is destroyed with this object.
        HttpTransport::clearConnections();
        backend_.reset();
        RouteConfig::setPreferences(nullptr);
    }

    void signInWithActivationThenSignOut() {
        // Declared before the application, so it sees warnings from loading the window and
        // outlives the window itself.
        WarningCapture warnings;
        ApplicationWindow app;
        QVERIFY(app.show());
        QQuickWindow* window = windowOf(app);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(app.navigator().routeNames(), QStringList{kLoginRoute});

        QQuickItem* userName = settled(window, "userNameField");
        QVERIFY(userName);
        typeInto(userName, "alice");
        typeInto(findItem(window, "passwordField"), "initial-pw");
        // A check that fails inside a helper leaves only the helper, so the test has to ask for
        // itself whether to go on.
        QVERIFY(!QTest::currentTestFailed());
        screenshot(window, "login");
        clickItem(findItem(window, "continueButton"));

        // The same page changes into activation: the title is new while user name and password are
        // carried over, so the user need not type them again.
        QTRY_COMPARE(findNamed(window, "loginTitle")->property("text").toString(),
                     QStringLiteral("激活帐号"));
        QCOMPARE(findItem(window, "userNameField")->property("text").toString(),
                 QStringLiteral("alice"));
        QCOMPARE(findItem(window, "initialPasswordField")->property("text").toString(),
                 QStringLiteral("initial-pw"));
        QQuickItem* newPassword = settled(window, "newPasswordField");
        QVERIFY(newPassword);
        typeInto(newPassword, "new-pw-1");
        QVERIFY(!QTest::currentTestFailed());
        QQuickItem* again = settled(window, "newPasswordAgainField");
        QVERIFY(again);
        typeInto(again, "new-pw-1");
        QVERIFY(!QTest::currentTestFailed());
        screenshot(window, "activation");
        clickItem(findItem(window, "continueButton"));

        QTRY_COMPARE(app.navigator().routeNames(), QStringList{kHomeRoute});
        QTRY_VERIFY(showsText(window, QStringLiteral("加密通信已建立")));
        QVERIFY(!store_->value("token").isEmpty());
        QVERIFY(!store_->value("secret").isEmpty());
        QVERIFY(!RouteConfig::currentShareKey().value_or(QString()).isEmpty());
        QCOMPARE(RouteConfig::initialRouteName(), kHomeRoute);

        // The rail collapsed, the pages take the freed width.
        QQuickItem* rail = settled(window, "homeRail");
        QVERIFY(rail);
        QQuickItem* pages = findItem(window, "homePages");
        screenshot(window, "home-extended");
        const qreal collapsed = rail->property("collapsedWidth").toReal();
        QVERIFY(rail->width() > collapsed);
        clickItem(findItem(window, "railMenuButton"));
        QTRY_COMPARE(rail->width(), collapsed);
        // The pages get what the collapsed rail leaves, less one pixel: in a window 1000 wide with
        // a rail of 80 that would be 919.
        QTRY_COMPARE(pages->width(), window->width() - collapsed - 1);
        screenshot(window, "home-collapsed");

        // Signing out: "取消" first, then "确认".
        clickItem(findItem(window, "railEntry10"));
        QObject* dialog = findNamed(window, "logoutDialog");
        // "opened" turns true once the dialog has finished appearing, and "visible" turns false
        // once it has finished leaving, so the clicks do not land during a transition.
        QTRY_VERIFY(dialog->property("opened").toBool());
        clickItem(findItem(window, "cancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(app.navigator().routeNames(), QStringList{kHomeRoute});
        clickItem(findItem(window, "railEntry10"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        clickItem(findItem(window, "confirmButton"));
        QTRY_COMPARE(app.navigator().routeNames(), QStringList{kLoginRoute});
        QVERIFY(store_->keys().isEmpty());
        QVERIFY(settled(window, "userNameField"));
        // Pressed with nothing typed: the request for a user name shows that the new sign-in page
        // did not keep "alice".
        clickItem(findItem(window, "continueButton"));
        QTRY_VERIFY(showsText(window, QStringLiteral("请输入用户名")));  // the snack bar
        // The pages that left (with their exit transitions) bound to live view models.
        QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join('\n')));
    }
};

AGENT_TEST_MAIN(LoginFlowQmlTest, Gui)
#include "login_flow_qml_test.moc"
