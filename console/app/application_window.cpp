#include "app/application_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

#include "app/geometry_keeper.h"
#include "app/icon_font.h"
#include "app/start_probe.h"
#include "app/verified_network_access.h"
#include "app/window_geometry.h"
#include "core/first_frame.h"
#include "core/page_url.h"
#include "core/window_state.h"
#include "global_config.h"
#include "logging.h"
#include "network/http_transport.h"
#include "network/transport_activity.h"
#include "route_config.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

// Only a real change: some platforms (offscreen) warn of any size hint.
void lowerMinimumTo(QQuickWindow* window, const QSize& most) {
    const QSize minimum = window->minimumSize().boundedTo(most);
    if (minimum != window->minimumSize()) window->setMinimumSize(minimum);
}

// The saved geometry, fitted to the screen it opens on (the one holding its
// centre, else the primary one): the screens may have changed since. With
// none saved, the window's own size as far as the screen allows, centred.
// A screen smaller than the window's minimum lowers the minimum: the window
// manager would otherwise keep it larger than the screen.
void placeWindow(QQuickWindow* window) {
    const QRect saved = GeometryKeeper::saved();
    QScreen* screen = saved.isValid() ? QGuiApplication::screenAt(saved.center()) : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    lowerMinimumTo(window, available.size());
    const bool usable =
        saved.width() >= window->minimumWidth() && saved.height() >= window->minimumHeight();
    window->setGeometry(usable ? fittedToScreen(saved, available, window->minimumSize())
                               : firstStartGeometry(window->size(), available));
}

// Once shown, the window manager's frame is known: the frame, title bar
// included, goes inside the screen too.
void keepFrameOnScreen(QQuickWindow* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const QRect outer = window->frameGeometry();
    if (available.contains(outer)) return;
    const QMargins frame = window->frameMargins();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    lowerMinimumTo(window, available.size() - frameSize);
    window->setGeometry(
        fittedToScreen(outer, available, window->minimumSize() + frameSize).marginsRemoved(frame));
}

}  // namespace

void setUpLookAndLanguage(QCoreApplication& app) {
    static bool done = false;
    if (done) return;
    done = true;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Qt's own standard texts (dialog buttons, pickers) in Chinese.
    static QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    static QTranslator quickTranslator;
    if (quickTranslator.load(QLocale(), QStringLiteral("qtdeclarative"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&quickTranslator);

    installIconFont();
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // Emoji in names and notices draw in colour rather than as empty boxes.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    if (qobject_cast<QGuiApplication*>(&app) != nullptr)
        QGuiApplication::setDesktopFileName(QStringLiteral("agent-console"));
}

ApplicationWindow::ApplicationWindow() : initialRoute_(RouteConfig::initialRouteName()) {
    // The home page's first requests need TLS at once: it is set up while the
    // window loads. The sign-in page needs it only when the user signs in, so
    // there it waits for the first frame (see show()).
    if (initialRoute_ != kLoginRoute)
        sslLoader_ = HttpTransport::loadSslConfigurationInBackground();
    setUpLookAndLanguage(*QCoreApplication::instance());
    // The module's files live under this resource prefix.
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    installVerifiedNetworkAccess(engine_);
}

ApplicationWindow::~ApplicationWindow() {
    if (geometryKeeper_) geometryKeeper_->saveNow();
    if (sslLoader_.joinable()) sslLoader_.join();
}

bool ApplicationWindow::show() {
    engine_.load(pageUrl(u"app/Main.qml"));
    if (engine_.rootObjects().isEmpty()) return false;
    if (auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().first())) {
        geometryKeeper_ = std::make_unique<GeometryKeeper>(window);
        placeWindow(window);
        window_ = window;
        installStartProbe(window, &TransportActivity::instance());
        first_frame::await(window);
        first_frame::runAfter(window, [window] { keepFrameOnScreen(window); });
        // Reading the picture loads Qt's image format plugins.
        first_frame::runAfter(window, [] {
            QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/agent-console.png")));
        });
        // A request made before this thread is done waits for its result; one
        // made before it starts sets TLS up itself.
        first_frame::runAfter(window, [this] {
            if (!sslLoader_.joinable())
                sslLoader_ = HttpTransport::loadSslConfigurationInBackground();
        });
    }
    // The stack in the window follows the navigator from here on.
    navigator_.pushNamed(initialRoute_);
    return true;
}

}  // namespace agent
