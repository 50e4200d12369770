/*
 * Turns logged request entries and picked days into the strings that LogcatPageViewModel puts in
 * its rows and sends as its range. The title and subtitle each join a fixed head to a body
 * shortened by cutText, while the duration is worked out from the entry's two time texts. The
 * functions share no state, so they can be called in any order.
 */
#include "logcat/logcat_texts.h"

#include <QDateTime>

namespace agent::logcat {
namespace {

// Far more than a row's lines can show at any window width.
constexpr int kBodyCharacters = 600;

QString dayText(const QDate& day) {
    return QString::number(day.year()) + QLatin1Char('-') +
           QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('-') +
           QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

// Tries milliseconds first, then whole seconds; a text matching neither gives an invalid time,
// which durationOf checks for.
QDateTime logTimeOf(const QString& text) {
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!time.isValid()) time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time;
}

}  // namespace

// Milliseconds from arrival to answer, empty when either time can't be read; negative if the
// answer is stamped earlier.
QString durationOf(const LogcatRespondEntity& entry) {
    const QDateTime arrived = logTimeOf(entry.requestTime);
    const QDateTime answered = logTimeOf(entry.respondTime);
    if (!arrived.isValid() || !answered.isValid()) return {};
    return QString::number(arrived.msecsTo(answered));
}

QString clientOf(const LogcatRespondEntity& entry) {
    return entry.requestIp + QLatin1Char(':') + QString::number(entry.requestPort);
}

QDate firstSelectableDay() {
    return QDate(2024, 1, 1);
}

QString startTextOf(const QDate& day) {
    return dayText(day) + QStringLiteral(" 00:00:00");
}

QString endTextOf(const QDate& day) {
    return dayText(day) + QStringLiteral(" 23:59:59");
}

QString cutText(const QString& text, int lines, int characters) {
    qsizetype end = 0;
    int line = 1;
    const qsizetype limit = qMin<qsizetype>(text.size(), characters);
    while (end < limit) {
        // The newline that would start line lines + 1 ends the cut and is left out: with 2 lines,
        // "a\nb\nc" stops at index 3 and gives "a\nb…".
        if (text.at(end) == QLatin1Char('\n') && ++line > lines) break;
        ++end;
    }
    if (end == text.size()) return text;
    return text.left(end) + QChar(0x2026);
}

QString titleOf(const LogcatRespondEntity& entry) {
    // The first two lines are the request's; the body gets the rest.
    const QString head = entry.requestMethod + QLatin1Char(' ') + entry.requestUrl +
                         QStringLiteral(" (") + entry.requestTime + QStringLiteral(") \nFrom:") +
                         entry.requestIp + QLatin1Char(':') + QString::number(entry.requestPort) +
                         QStringLiteral(" ->") + QString::number(entry.serverPort) +
                         QStringLiteral("\n ");
    return head + cutText(entry.requestContent, kTitleLines - 2, kBodyCharacters);
}

QString subtitleOf(const LogcatRespondEntity& entry) {
    const QString head = QString::number(entry.status) + QStringLiteral(" (") + entry.respondTime +
                         QStringLiteral(") \n");
    // The head fills one line, so the body gets one line fewer than kSubtitleLines.
    return head + cutText(entry.respondContent, kSubtitleLines - 1, kBodyCharacters);
}

}  // namespace agent::logcat
