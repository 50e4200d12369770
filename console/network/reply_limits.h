// Bounds on one network reply, so that no answer can keep a caller waiting
// or fill memory: a deadline, and a largest answer. Both the clients'
// requests and the QML engine's picture loading put them on every reply.
#pragma once

#include <QtGlobal>
#include <memory>

class QNetworkReply;

namespace agent {

struct ReplyLimits {
    enum class Deadline {
        // The whole exchange, from sending to the last byte of the answer.
        Overall,
        // The longest time without a byte going either way: a large body on
        // a slow link still goes while it moves.
        Inactivity,
    };
    int deadlineMs = 0;
    Deadline deadline = Deadline::Overall;
    qint64 largestAnswer = 0;  // bytes; larger answers are cut off as they arrive
};

// Why a watched reply was aborted, if it was; read it once the reply finished.
struct ReplyCutOff {
    bool timedOut = false;
    bool tooLarge = false;
};

// Watches `reply` from now on, on its thread: aborts it at the deadline or as
// soon as its answer says or shows it is larger than allowed.
std::shared_ptr<ReplyCutOff> limitReply(QNetworkReply* reply, const ReplyLimits& limits);

// Aborts `reply` for `reason`, unless it finished or was cut off already.
void cutOffReply(QNetworkReply* reply, ReplyCutOff& cutOff, bool ReplyCutOff::*reason);

}  // namespace agent
