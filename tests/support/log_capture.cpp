/*
 * Collects Qt log messages in a list while a LogCapture exists. The list and the saved handler are
 * shared by the whole file, so only one may exist at a time: a second would clear the lines and
 * overwrite the saved handler.
 */
#include "log_capture.h"

#include <QLoggingCategory>

namespace {

QStringList capturedLines;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    capturedLines.append(message);
    // Failures of the test itself must still reach the test log.
    if (type == QtFatalMsg && previousHandler) previousHandler(type, context, message);
}

}  // namespace

LogCapture::LogCapture() {
    capturedLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("console.*=true"));
    previousHandler = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
}

const QStringList& LogCapture::lines() const {
    return capturedLines;
}

bool LogCapture::contains(const QString& text) const {
    return count(text) > 0;
}

int LogCapture::count(const QString& text) const {
    int matching = 0;
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    for (const QString& line : capturedLines) matching += line.contains(text) ? 1 : 0;
    return matching;
}
