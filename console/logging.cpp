/*
 * Filters Qt's log messages by severity and writes the rest as stamped lines. Once installed, the
 * handler ranks each message, drops it if it lies below the threshold, and otherwise hands the
 * formatted line to the current sink. Threshold and sink are process-wide, and installing the
 * handler leaves the sink as it was.
 */
#include "logging.h"

#include <QByteArray>
#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "console.app")
Q_LOGGING_CATEGORY(lcNet, "console.net")
Q_LOGGING_CATEGORY(lcSecurity, "console.security")
Q_LOGGING_CATEGORY(lcSession, "console.session")
Q_LOGGING_CATEGORY(lcLogin, "console.login")
Q_LOGGING_CATEGORY(lcUi, "console.ui")

namespace agent {
namespace {

// Built at the first call, so setLogSink can be used before installLogging. The reference lets it
// replace the sink in place.
LogSink& sink() {
    static LogSink current = [](const QString& line) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    };
    return current;
}

// Qt's own enum values do not rise with severity: QtInfoMsg was added after QtFatalMsg, so
// comparing them directly would put info above fatal.
int severity(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return 0;
        case QtInfoMsg:
            return 1;
        case QtWarningMsg:
            return 2;
        case QtCriticalMsg:
            return 3;
        case QtFatalMsg:
            return 4;
    }
    return 4;
}

int threshold = 3;

// Case and outer blanks are ignored, so " Debug " gives 0. Unset or unknown text gives 3.
int thresholdFromEnvironment() {
    const QByteArray level = qgetenv("AGENT_CONSOLE_LOG_LEVEL").trimmed().toLower();
    if (level == "debug") return 0;
    if (level == "info") return 1;
    if (level == "warning") return 2;
    return 3;
}

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (severity(type) < threshold) return;
    sink()(formatLogLine(type, QDateTime::currentDateTime(), message));
}

}  // namespace

QString levelTag(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return QStringLiteral("DBG");
        case QtInfoMsg:
            return QStringLiteral("INF");
        case QtWarningMsg:
            return QStringLiteral("WRN");
        case QtCriticalMsg:
            return QStringLiteral("ERR");
        case QtFatalMsg:
            return QStringLiteral("FTL");
    }
    return QStringLiteral("FTL");
}

QString formatLogLine(QtMsgType type, const QDateTime& when, const QString& message) {
    // One arg() call with three texts fills all places in a single pass, so a "%1" inside the
    // message stays as written.
    return QStringLiteral("[%1] [%2] %3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), levelTag(type), message);
}

void installLogging() {
    threshold = thresholdFromEnvironment();
    // Categories filter before the handler; open them all and filter by level
    // in one place so the threshold is the only switch.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
    qInstallMessageHandler(handleMessage);
}

void setLogSink(LogSink newSink) {
    sink() = std::move(newSink);
}

}  // namespace agent
