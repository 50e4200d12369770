#include "app/display_check.h"

#include <cstdio>
#include <cstdlib>

namespace agent {
namespace {

// The handler before the guard's: messages other than fatal ones go on to it.
QtMessageHandler forwardedTo = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (forwardedTo) forwardedTo(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(noDisplayExplanation()));
    std::fflush(stderr);
    std::_Exit(1);
}

QString platformOf(const QStringList& arguments, const QProcessEnvironment& environment) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        for (const QString& form : {QStringLiteral("-platform"), QStringLiteral("--platform")}) {
            if (argument == form && i + 1 < arguments.size()) return arguments[i + 1];
            if (argument.startsWith(form + QLatin1Char('='))) return argument.mid(form.size() + 1);
        }
    }
    return environment.value(QStringLiteral("QT_QPA_PLATFORM"));
}

}  // namespace

QString noDisplayExplanation() {
    return QStringLiteral(
        "agent-console: 没有可用的图形显示，无法打开窗口（请设置 DISPLAY 或 WAYLAND_DISPLAY）。"
        " No graphical display is available: set DISPLAY or WAYLAND_DISPLAY, or run with "
        "-platform offscreen.");
}

bool displayMissing(const QStringList& arguments, const QProcessEnvironment& environment) {
    const QString platform = platformOf(arguments, environment).trimmed();
    const bool hasX = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool hasWayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // Qt's default: X, or Wayland where the session is one.
    if (platform.isEmpty()) return !hasX && !hasWayland;
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("xcb:")))
        return !hasX;
    // Wayland has a default socket name, and the other platforms (offscreen,
    // vnc, eglfs, a list of fallbacks) need no display: Qt says so itself
    // if they fail, and the guard explains it.
    return false;
}

PlatformStartGuard::PlatformStartGuard() {
    forwardedTo = qInstallMessageHandler(exitOnFatal);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(forwardedTo);
    forwardedTo = nullptr;
}

}  // namespace agent
