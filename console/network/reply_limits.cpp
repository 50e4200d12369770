/*
 * Attaches a timer and size checks to a reply and aborts it when either bound is crossed. Both go
 * through one cut-off function that records the first reason in a shared struct, which the caller
 * reads once the reply has finished. The struct's zero defaults are real bounds, not "unlimited":
 * a deadline of 0 fires at the next turn of the event loop.
 */
#include "network/reply_limits.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace agent {

void cutOffReply(QNetworkReply* reply, ReplyCutOff& cutOff, bool ReplyCutOff::*reason) {
    if (reply->isFinished() || cutOff.timedOut || cutOff.tooLarge) return;
    // A reply that failed already finishes on its own; aborting it between
    // its error and its end would report a second error.
    if (reply->error() != QNetworkReply::NoError) return;
    // The reason is set before abort(), which can emit finished before it returns; a handler of
    // that signal must already find it.
    cutOff.*reason = true;
    reply->abort();
}

std::shared_ptr<ReplyCutOff> limitReply(QNetworkReply* reply, const ReplyLimits& limits) {
    auto cutOff = std::make_shared<ReplyCutOff>();
    const auto cut = [reply, cutOff](bool ReplyCutOff::*reason) {
        cutOffReply(reply, *cutOff, reason);
    };

    // Owned by the reply, so it is deleted along with it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setInterval(limits.deadlineMs);
    QObject::connect(deadline, &QTimer::timeout, reply, [cut] { cut(&ReplyCutOff::timedOut); });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    if (limits.deadline == ReplyLimits::Deadline::Inactivity) {
        const auto moved = [deadline] {
            // start() on a running timer begins the full interval again. The check keeps a
            // progress signal that comes after finished from reviving a stopped timer.
            if (deadline->isActive()) deadline->start();
        };
        QObject::connect(reply, &QNetworkReply::uploadProgress, deadline, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, deadline, moved);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, deadline, moved);
    }
    deadline->start();

    const qint64 largest = limits.largestAnswer;
    const auto checkSize = [cut, largest](qint64 received, qint64 total) {
        // An unknown total arrives as -1 and passes, so the received count has to catch such an
        // answer.
        if (received > largest || total > largest) cut(&ReplyCutOff::tooLarge);
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        // Judges the announced length as soon as the headers are in, before the body is
        // downloaded.
        checkSize(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    return cutOff;
}

}  // namespace agent
