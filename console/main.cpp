// Entry: logging, the application, the preferences store, the window.
#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>

#include "app/application_window.h"
#include "app/command_line.h"
#include "app/quit_on_signals.h"
#include "logging.h"
#include "preferences_store.h"
#include "route_config.h"
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

int main(int argc, char* argv[]) {
    agent::installLogging();
    // Before the application: it needs a display, --help and --version do not.
    if (auto exitCode = agent::handleCommandLine(agent::argumentsOf(argc, argv))) return *exitCode;
    QGuiApplication app(argc, argv);
    agent::quitOnSignals();

    auto preferences = agent::PreferencesStore::open();
    agent::RouteConfig::setPreferences(preferences.get());

    agent::ApplicationWindow window;
    if (!window.show()) return 1;
    const int result = app.exec();
    agent::RouteConfig::setPreferences(nullptr);
    return result;
}
