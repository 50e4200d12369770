// Resp: the outcome of every back-end operation, in the back end's envelope
// shape. The result stays untyped JSON; pages convert it to their entities.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "json/lazy_json.h"

namespace agent {

struct Resp {
    qint64 code = 0;
    bool success = false;
    QString message;
    // Reads like std::optional<Json>; large secured lists stay fast-parsed
    // until something asks for the JSON value (readCompleteList never does).
    LazyJson result;
    qint64 timestamp = 0;

    // The envelope made locally when there is no usable answer: 500, not
    // successful, "系统繁忙", no result, the current time in milliseconds.
    static Resp busy();
    // As busy, for an answer larger than `largestBytes` (the largest answer
    // setting): the message says the answer was too large and by what limit.
    static Resp tooLarge(qint64 largestBytes);

    // A block of lines for debug logs: one line per field in the order code,
    // success, message, result, timestamp. Never log it for operations whose
    // result carries a secret (the login's token).
    QString debugText() const;
};

}  // namespace agent
