// The home page in the console's window: the page on show is made before
// the first frame, the nine hidden ones over the frames after it, without
// being chosen, each with the view model made with the home page; a page
// chosen before its turn is made at once, and a page made while hidden is
// whole when chosen. Any QML warning fails.
#include <QtQml/qqmlextensionplugin.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

#include "app/application_window.h"
#include "console_fixture.h"
#include "entity/hospital_response_entity.h"
#include "home/home_view_model.h"
#include "quick_test_helpers.h"
#include "route_config.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

class HomePageQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture console_;

    static QQuickWindow* windowOf(ApplicationWindow& app) {
        return qobject_cast<QQuickWindow*>(app.engine().rootObjects().value(0));
    }

    // The page a rail entry shows, or null while it is not made yet.
    static QQuickItem* pageAt(QQuickWindow* window, int index) {
        QQuickItem* loader = findItem(window, QStringLiteral("homePage%1").arg(index));
        return loader == nullptr ? nullptr : qvariant_cast<QQuickItem*>(loader->property("item"));
    }

    // A run of the console that ends on this rail entry.
    static void endOnRailEntry(int index) {
        HomeViewModel last;
        last.choose(index);
    }

    static HomeViewModel* homeOf(ApplicationWindow& app) {
        return qobject_cast<HomeViewModel*>(app.navigator().topViewModel());
    }

    // The console's window started after a run that ended on `lastRailEntry`,
    // the warnings caught from before the window is made. `missing` is empty
    // when the window and its home page are up.
    struct StartedConsole {
        explicit StartedConsole(int lastRailEntry) {
            endOnRailEntry(lastRailEntry);
            app.emplace();
            if (!app->show())
                missing = QStringLiteral("the window did not show");
            else if (!(window = windowOf(*app)))
                missing = QStringLiteral("no window");
            else if (!(home = homeOf(*app)))
                missing = QStringLiteral("no home page");
        }
        WarningCapture warnings;
        std::optional<ApplicationWindow> app;
        QQuickWindow* window = nullptr;
        HomeViewModel* home = nullptr;
        QString missing;
    };

    static int pagesMade(QQuickWindow* window) {
        int made = 0;
        for (int index = 0; index < kHomePageCount; ++index)
            if (pageAt(window, index) != nullptr) ++made;
        return made;
    }

  private slots:
    void initTestCase() {
        console_.setUp();
        console_.signIn();
    }
    void cleanupTestCase() { console_.tearDown(); }

    // A page pushed over the home page (医院详情) goes back by Escape or
    // Alt+Left, as by its back button.
    void aPushedPageLeavesByTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void aPushedPageLeavesByTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        StartedConsole console(0);
        QVERIFY2(console.missing.isEmpty(), qPrintable(console.missing));
        HospitalResponseEntity hospital;
        hospital.id = QStringLiteral("h-1");
        hospital.name = QStringLiteral("仁和医院");
        hospital.areaName = QStringLiteral("主院区");
        Navigator& navigator = console.app->navigator();
        const int depth = navigator.depth();
        (void)navigator.pushNamed(kHospitalRoute, QVariant::fromValue(hospital));
        QTRY_COMPARE(navigator.depth(), depth + 1);
        QTRY_VERIFY(!stackBusy(console.window));
        console.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(console.window));
        QTest::keyClick(console.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(navigator.depth(), depth);
    }

    // The dashboard is the page on show, whatever the last run ended on.
    void hiddenPagesAreMadeAfterTheFirstFrame_data() {
        QTest::addColumn<int>("lastRailEntry");
        QTest::newRow("after the dashboard") << 0;
        QTest::newRow("after the request log") << 9;
    }
    void hiddenPagesAreMadeAfterTheFirstFrame() {
        QFETCH(int, lastRailEntry);
        StartedConsole console(lastRailEntry);
        constexpr int shown = 0;
        QVERIFY2(console.missing.isEmpty(), qPrintable(console.missing));
        QQuickWindow* window = console.window;
        HomeViewModel* home = console.home;
        QCOMPARE(home->selectedIndex(), shown);

        // No frame yet: only the page on show is there.
        for (int index = 0; index < kHomePageCount; ++index)
            QCOMPARE(pageAt(window, index) != nullptr, index == shown);

        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QTRY_COMPARE(pagesMade(window), kHomePageCount);
        QVERIFY(frames.count() > 1);  // not all in the first frame
        for (int index = 0; index < kHomePageCount; ++index) {
            QQuickItem* page = pageAt(window, index);
            QCOMPARE(page->property("viewModel").value<QObject*>(),
                     home->pageEntries()[static_cast<std::size_t>(index)].viewModel);
            QCOMPARE(page->isVisible(), index == shown);
        }
        QVERIFY2(console.warnings.messages().isEmpty(),
                 qPrintable(console.warnings.messages().join('\n')));
    }

    // Chosen before its turn: made there and then, nothing else with it.
    void aPageChosenBeforeItsTurnIsMadeAtOnce() {
        StartedConsole console(0);
        QVERIFY2(console.missing.isEmpty(), qPrintable(console.missing));
        QQuickWindow* window = console.window;
        HomeViewModel* home = console.home;
        QCOMPARE(pagesMade(window), 1);
        home->choose(8);
        QVERIFY(pageAt(window, 8) != nullptr);
        QCOMPARE(pagesMade(window), 2);
        QTRY_VERIFY(shownOnScreen(pageAt(window, 8)));
        QTRY_COMPARE(pagesMade(window), kHomePageCount);
        QVERIFY2(console.warnings.messages().isEmpty(),
                 qPrintable(console.warnings.messages().join('\n')));
    }

    // A page made while hidden is whole when it is chosen: the goods page
    // shows its first tab's list (made while hidden in slices, it once came
    // up with its tab bar only).
    void aPageMadeWhileHiddenShowsItsContent() {
        StartedConsole console(0);
        QVERIFY2(console.missing.isEmpty(), qPrintable(console.missing));
        QQuickWindow* window = console.window;
        HomeViewModel* home = console.home;
        QTRY_COMPARE(pagesMade(window), kHomePageCount);
        constexpr int kGoods = 2;
        home->choose(kGoods);
        QQuickItem* goods = pageAt(window, kGoods);
        QVERIFY(goods);
        QTRY_VERIFY(shownOnScreen(goods));
        QQuickItem* firstTab = findItem(goods, QStringLiteral("goodsTab0"));
        QVERIFY(firstTab);
        QTRY_VERIFY(qvariant_cast<QQuickItem*>(firstTab->property("item")) != nullptr);
        QTRY_VERIFY(shownOnScreen(qvariant_cast<QQuickItem*>(firstTab->property("item"))));
        QVERIFY2(console.warnings.messages().isEmpty(),
                 qPrintable(console.warnings.messages().join('\n')));
    }
};

AGENT_TEST_MAIN(HomePageQmlTest, Gui)
#include "home_page_qml_test.moc"
