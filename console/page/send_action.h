// One control that sends a request: a form's submit, a sheet's or a
// dialog's confirm. Its press policy is the same everywhere: one request at
// a time, none after a success, none once the control was left (the dialog
// or sheet closed, the page popped). It owns the busy state that QML shows,
// so no view model keeps a sending flag of its own.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <exception>
#include <functional>
#include <optional>

#include "core/pending.h"
#include "network/resp.h"

namespace agent {

class SendAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page")

    // A request is on its way (show progress, take no press).
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // A request succeeded: the control has done its work.
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed)
    // A press would send now.
    Q_PROPERTY(bool ready READ ready NOTIFY changed)

  public:
    explicit SendAction(QObject* parent = nullptr);

    bool busy() const { return busy_; }
    bool succeeded() const { return succeeded_; }
    bool hasLeft() const { return left_; }
    bool ready() const { return !busy_ && !succeeded_ && !left_; }

    // Claims the control for one request; false when the policy refuses
    // (nothing may be sent then). A claim ends with finish or abandon.
    bool claim();
    // The claimed request ended; a success ends the control's sends.
    void finish(bool success);
    // The claim ended before anything was sent (a failed upload, say).
    void abandon();

    // Claims and sends `start()`, finishing with the answer's success; an
    // exception from `start` becomes a failed request. Empty when refused.
    std::optional<Pending<Resp>> send(const std::function<Pending<Resp>()>& start);

    // The user left the control: nothing is sent from then on. A request
    // already sent still completes and still reports.
    Q_INVOKABLE void leave();

  signals:
    void changed();

  private:
    void set(bool busy, bool succeeded, bool left);

    bool busy_ = false;
    bool succeeded_ = false;
    bool left_ = false;
};

// Runs a send callable; an exception becomes a failed Pending.
template <typename Start>
Pending<Resp> startSend(Start&& start) {
    try {
        return start();
    } catch (const std::exception& error) {
        return Pending<Resp>::failed(QString::fromUtf8(error.what()));
    }
}

}  // namespace agent
