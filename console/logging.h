// Logging: one category per subsystem and one message handler that writes
// "[yyyy-MM-dd HH:mm:ss] [TAG] message" unbuffered to the console. Only error
// and fatal are written unless AGENT_CONSOLE_LOG_LEVEL lowers the threshold
// (debug, info, warning, error) for diagnosis.
#pragma once

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcSecurity)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace agent {

// The line the handler writes, without the trailing newline.
QString formatLogLine(QtMsgType type, const QDateTime& when, const QString& message);

// The three-letter level tag ("DBG", "INF", "WRN", "ERR", "FTL").
QString levelTag(QtMsgType type);

// Installs the handler and the level threshold (from AGENT_CONSOLE_LOG_LEVEL).
void installLogging();

// Where lines go; tests replace it to capture every line.
using LogSink = std::function<void(const QString& line)>;
void setLogSink(LogSink sink);

}  // namespace agent
