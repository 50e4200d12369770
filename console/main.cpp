// Entry: logging, the application, the preferences store, the window.
#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <cstdio>
#include <optional>

#include "app/application_window.h"
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/quit_on_signals.h"
#include "logging.h"
#include "preferences_store.h"
#include "route_config.h"
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

int main(int argc, char* argv[]) {
    agent::installLogging();
    // Before the application: it needs a display, --help and --version do not.
    const QStringList arguments = agent::argumentsOf(argc, argv);
    // The test is whether there is an exit code, not its value, so a code of 0 also ends the
    // program here.
    if (auto exitCode = agent::handleCommandLine(arguments)) return *exitCode;
    if (agent::displayMissing(arguments, QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", qPrintable(agent::noDisplayExplanation()));
        return 1;
    }
    // The guard must span just the QGuiApplication constructor: the optional lets reset() destroy
    // it right after, while app lives on.
    std::optional<agent::PlatformStartGuard> platformStart(std::in_place);
    QGuiApplication app(argc, argv);
    platformStart.reset();
    agent::quitOnSignals();

    auto preferences = agent::PreferencesStore::open();
    agent::RouteConfig::setPreferences(preferences.get());

    agent::ApplicationWindow window;
    if (!window.show()) return 1;
    const int result = app.exec();
    // RouteConfig was lent a raw pointer; main keeps ownership, so it is withdrawn before
    // preferences is destroyed on return.
    agent::RouteConfig::setPreferences(nullptr);
    return result;
}
