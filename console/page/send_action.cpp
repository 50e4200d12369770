#include "page/send_action.h"

namespace agent {

SendAction::SendAction(QObject* parent) : QObject(parent) {}

bool SendAction::claim() {
    if (!ready()) return false;
    set(true, succeeded_, left_);
    return true;
}

void SendAction::finish(bool success) {
    set(false, succeeded_ || success, left_);
}

void SendAction::abandon() {
    set(false, succeeded_, left_);
}

std::optional<Pending<Resp>> SendAction::send(const std::function<Pending<Resp>()>& start) {
    if (!claim()) return std::nullopt;
    Pending<Resp> sent = startSend(start);
    // Tied to the action: a control that is gone has nothing to show.
    sent.handle(
        this, [this](const Resp& resp) { finish(resp.success); },
        [this](const QString&) { finish(false); });
    return sent;
}

void SendAction::leave() {
    set(busy_, succeeded_, true);
}

void SendAction::set(bool busy, bool succeeded, bool left) {
    if (busy == busy_ && succeeded == succeeded_ && left == left_) return;
    busy_ = busy;
    succeeded_ = succeeded;
    left_ = left;
    emit changed();
}

}  // namespace agent
