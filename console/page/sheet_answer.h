// How a sheet or dialog that sends one thing (a question, a result, an
// express number, an inquiry period) hears its answer: the back end's
// message in a snack bar ("系统繁忙" when there was no usable answer), and
// `onAccepted` on success, where the sheet closes. On failure the sheet
// stays open with what was entered.
#pragma once

#include <QObject>
#include <functional>

#include "core/pending.h"
#include "network/resp.h"

namespace agent {

enum class AcceptedMessage { Shown, Silent };

void reportSheetAnswer(QObject* sheet, const Pending<Resp>& sent, std::function<void()> onAccepted,
                       AcceptedMessage accepted = AcceptedMessage::Shown);

}  // namespace agent
