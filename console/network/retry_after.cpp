/*
 * Turns a Retry-After header into whole seconds and puts that wait into a message for staff. A
 * number is tried first, then a date measured against the caller's clock.
 */
#include "network/retry_after.h"

#include <QLocale>

namespace agent {

std::optional<qint64> retryAfterSeconds(const QByteArray& header, const QDateTime& now) {
    const QByteArray text = header.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = text.toLongLong(&isNumber);
    // "120" gives 120; "-5" is a number too, so it gives none and is not tried as a date.
    if (isNumber) return seconds >= 0 ? std::optional(seconds) : std::nullopt;
    // An HTTP date: "Wed, 21 Oct 2015 07:28:00 GMT".
    const QDateTime until =
        QLocale::c().toDateTime(QString::fromLatin1(text).section(u',', 1).trimmed(),
                                QStringLiteral("dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!until.isValid()) return std::nullopt;
    QDateTime utc = until;
    // 'GMT' was matched as literal text, so the parsed time counts as local; this keeps its digits
    // and declares them UTC.
    utc.setTimeSpec(Qt::UTC);
    const qint64 ms = now.msecsTo(utc);
    // Rounds up, so 1500 ms gives 2 seconds.
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

QString waitText(qint64 seconds) {
    if (seconds <= 0) return QStringLiteral("请稍后再试");
    if (seconds < 60) return QStringLiteral("请 %1 秒后再试").arg(seconds);
    // 60 seconds give 1 minute, 61 give 2.
    return QStringLiteral("请 %1 分钟后再试").arg((seconds + 59) / 60);
}

QString withWait(const QString& message, qint64 seconds) {
    const QString later = QStringLiteral("请稍后再试");
    if (message.endsWith(later)) return message.chopped(later.size()) + waitText(seconds);
    // Without a known wait, a message with another ending stays as it is.
    if (seconds <= 0) return message;
    return message + QStringLiteral("（") + waitText(seconds) + QStringLiteral("）");
}

}  // namespace agent
