// The application frame as a user meets it: title, language, first screen,
// the unknown-route page and the remembered window geometry.
#include <QtQml/qqmlextensionplugin.h>
#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "app/application_window.h"
#include "app/window_geometry.h"
#include "global_config.h"
#include "preferences_store.h"
#include "route_config.h"
#include "security/ecdh.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

bool showsText(QQuickItem* item, const QString& text) {
    if (item->isVisible() && item->property("text").toString() == text) return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return showsText(child, text); });
}

QQuickWindow* windowOf(ApplicationWindow& app) {
    return qobject_cast<QQuickWindow*>(app.engine().rootObjects().value(0));
}

}  // namespace

class AppWindowTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    std::unique_ptr<PreferencesStore> store_;
    QStringList warnings_;

  private slots:
    void initTestCase() {
        store_ = std::make_unique<PreferencesStore>(dir_.filePath("preferences.ini"));
        RouteConfig::setPreferences(store_.get());
    }

    void titleLanguageAndFirstScreen() {
        ApplicationWindow app;
        QObject::connect(&app.engine(), &QQmlEngine::warnings, this,
                         [this](const QList<QQmlError>& errors) {
                             for (const auto& e : errors) warnings_ << e.toString();
                         });
        QVERIFY(app.show());
        QQuickWindow* window = windowOf(app);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("代办服务管理"));
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(app.navigator().routeNames(), QStringList{kLoginRoute});
        QTRY_VERIFY(showsText(window->contentItem(), QStringLiteral("登录")));
        QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.join('\n')));
    }

    void unknownRoutesShowTheNotFoundPage() {
        ApplicationWindow app;
        QVERIFY(app.show());
        app.navigator().pushNamed("/hospital");
        QTRY_VERIFY(showsText(windowOf(app)->contentItem(), QStringLiteral("页面找不到啦！")));
    }

    // The geometry is state of its own: the user's settings file, comments
    // and all, is never written.
    void theWindowRemembersItsGeometry() {
        const QString settingsPath = GlobalConfig::settingsFilePath();
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        const QByteArray settings = "; the console's settings, by hand\n[General]\nport=443\n";
        {
            QFile file(settingsPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        const QRect saved(40, 50, 1000, 700);
        {
            ApplicationWindow app;
            QVERIFY(app.show());
            windowOf(app)->setGeometry(saved);
        }
        ApplicationWindow app;
        QVERIFY(app.show());
        // As saved, as far as the screen it opens on allows.
        const QRect available = windowOf(app)->screen()->availableGeometry();
        QCOMPARE(windowOf(app)->size(), saved.size().boundedTo(available.size()));
        // The platform may still shift it by its frame: the title bar stays
        // on the screen, where it can be grabbed.
        const QRect opened = windowOf(app)->geometry();
        const QMargins frame = windowOf(app)->frameMargins();
        QVERIFY(available.contains(opened.topLeft()));
        QVERIFY(available.marginsAdded(frame).contains(opened));
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings);
    }

    // A remembered window opens where it can be reached on today's screens.
    void theRememberedGeometryFitsTheScreen_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect fullHd(0, 0, 1920, 1040);
        QTest::newRow("fits") << QRect(100, 80, 1280, 800) << fullHd << QRect(100, 80, 1280, 800);
        QTest::newRow("on a monitor since removed")
            << QRect(2200, 100, 1280, 800) << fullHd << QRect(640, 100, 1280, 800);
        QTest::newRow("above the top")
            << QRect(100, -300, 1280, 800) << fullHd << QRect(100, 0, 1280, 800);
        QTest::newRow("larger than the screen")
            << QRect(0, 0, 2560, 1400) << fullHd << QRect(0, 0, 1920, 1040);
        QTest::newRow("second screen to the left")
            << QRect(-1500, 50, 1280, 800) << QRect(-1280, 0, 1280, 984)
            << QRect(-1280, 50, 1280, 800);
        QTest::newRow("a screen smaller than the minimum")
            << QRect(0, 0, 1280, 800) << QRect(0, 0, 1024, 560) << QRect(0, 0, 1024, 560);
    }
    void theRememberedGeometryFitsTheScreen() {
        QFETCH(QRect, saved);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(fittedToScreen(saved, available, QSize(800, 600)), fitted);
    }

    // The first start fits the window to the screen, centred; the program
    // saves its geometry as it settles, and again when SIGINT or SIGTERM
    // ends it, which it takes as a clean quit.
    void theRealConsoleFitsTheScreenAndSavesOnQuitSignals_data() {
        QTest::addColumn<QSize>("screen");  // in device-independent pixels
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QRect>("placed");
        // The offscreen platform frames its windows with 2 pixels a side:
        // the frame stays on the screen too.
        QTest::newRow("800x600, SIGTERM")
            << QSize(800, 600) << 1.0 << int(SIGTERM) << QRect(2, 2, 796, 596);
        QTest::newRow("1920x1080 at 1.5, SIGINT")
            << QSize(1280, 720) << 1.5 << int(SIGINT) << QRect(2, 2, 1276, 716);
        QTest::newRow("a large screen, SIGINT")
            << QSize(2560, 1440) << 1.0 << int(SIGINT) << QRect(640, 320, 1280, 800);
    }
    void theRealConsoleFitsTheScreenAndSavesOnQuitSignals() {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        QFETCH(int, signal);
        QFETCH(QRect, placed);
        QTemporaryDir home;
        QFile screens(home.filePath("screens.json"));
        QVERIFY(screens.open(QIODevice::WriteOnly));
        screens.write(
            QStringLiteral(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,)"
                           R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":%3}]})")
                .arg(screen.width())
                .arg(screen.height())
                .arg(scale)
                .toUtf8());
        screens.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        const QString state = home.filePath("data/agent-console/window-state.ini");
        const auto savedGeometry = [&] {
            return QSettings(state, QSettings::IniFormat).value("window/geometry").toRect();
        };

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qEnvironmentVariable("AGENT_TEST_BINARY_DIR") + "/bin/agent-console");
        QVERIFY(program.waitForStarted());
        const auto stop = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(state), 20000);
        QTRY_COMPARE(savedGeometry(), placed);

        // Only the quit can write it now: nothing moves the window.
        QVERIFY(QFile::remove(state));
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(savedGeometry(), placed);
    }

    // The first start's place for the window, with nothing remembered.
    void theFirstStartFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("room to spare") << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800);
        QTest::newRow("800x600 with a panel") << QRect(0, 32, 800, 568) << QRect(0, 32, 800, 568);
        QTest::newRow("1080 high at 1.5") << QRect(0, 0, 1280, 690) << QRect(0, 0, 1280, 690);
        QTest::newRow("a second screen") << QRect(1920, 0, 1366, 768) << QRect(1963, 0, 1280, 768);
    }
    void theFirstStartFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(firstStartGeometry(QSize(1280, 800), available), placed);
    }

    // How the program ends before any window, on a machine without a
    // display (none is set for it here unless the row names one): the help
    // and the version answer, a mistyped option or a stray argument is an
    // error of the caller (status 2), and a missing or silent display is
    // explained in one line (status 1), never with Qt's advice to reinstall.
    void exitsBeforeAnyWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("--help names the program")
            << QStringList{"--help"} << "" << 0 << "Usage: agent-console [options]";
        QTest::newRow("--help lists the settings")
            << QStringList{"-h"} << "" << 0 << "AGENT_CONSOLE_HOST";
        QTest::newRow("--version")
            << QStringList{"--version"} << "" << 0 << "agent-console " AGENT_CONSOLE_VERSION;
        QTest::newRow("an unknown option")
            << QStringList{"--colour"} << "" << 2 << "未知选项 (unknown option): colour";
        QTest::newRow("an unknown one-dash option")
            << QStringList{"-verbose"} << "" << 2 << "未知选项 (unknown option): verbose";
        QTest::newRow("a Qt option without its value")
            << QStringList{"-platform"} << "" << 2 << "选项有误 (bad option)";
        QTest::newRow("an argument") << QStringList{"orders.csv"} << "" << 2
                                     << "不接受参数 (takes no arguments): orders.csv";
        QTest::newRow("no display") << QStringList{} << "" << 1 << "No graphical display";
        QTest::newRow("no display for the X platform")
            << QStringList{"-platform", "xcb"} << "" << 1 << "没有可用的图形显示";
        QTest::newRow("a display nobody answers on")
            << QStringList{} << ":9731" << 1 << "No graphical display";
    }
    void exitsBeforeAnyWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (!display.isEmpty()) environment.insert("DISPLAY", display);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("AGENT_TEST_BINARY_DIR") + "/bin/agent-console",
                      arguments);
        QVERIFY(program.waitForFinished(20000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2((exitCode == 0 ? out : err).contains(output), qPrintable(out + err));
        QVERIFY2(!err.contains("Reinstalling") && !err.contains("<executable_name>") &&
                     !out.contains("<executable_name>"),
                 qPrintable(err));
        // One line for a missing display.
        if (exitCode == 1) QCOMPARE(err.trimmed().count('\n'), 0);
    }

    // Set once the first frame is drawn: the first frame does not wait for
    // the picture to be read.
    void theWindowHasTheProjectsIcon() {
        QGuiApplication::setWindowIcon(QIcon());  // an earlier window's
        ApplicationWindow app;
        QVERIFY(app.show());
        QVERIFY(QGuiApplication::windowIcon().isNull());
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        QCOMPARE(QGuiApplication::windowIcon().pixmap(64).size(), QSize(64, 64));
    }

    // Loading the security library would hold the first frame back: the
    // sign-in page makes its key pair once the frame is drawn.
    void theSignInKeyPairIsMadeAfterTheFirstFrame() {
        ECDH::releaseInstance();
        ApplicationWindow app;
        QVERIFY(app.show());
        QCOMPARE(app.navigator().routeNames(), QStringList{kLoginRoute});
        QCOMPARE(ECDH::instanceHandle(), std::uint64_t{0});
        QTRY_VERIFY(ECDH::instanceHandle() != 0);
    }

    // Every icon is drawn from the console's own copy of the icon font, never
    // from a system copy of the same family (Debian's web-font copies are
    // Brotli-compressed and unpacked on every start).
    void iconsDrawFromTheConsolesOwnFont() {
        ApplicationWindow app;
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Material Icons",
                                            static_cast<char*>(nullptr));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        QStringList files;
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files << QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
        if (fonts != nullptr) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        QCOMPARE(files, QStringList{":/fonts/MaterialIcons-Regular.ttf"});
        QVERIFY(QFontDatabase::families().contains("Material Icons"));
    }
};

AGENT_TEST_MAIN(AppWindowTest, Gui)
#include "app_window_test.moc"
