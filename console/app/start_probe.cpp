#include "app/start_probe.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "network/transport_activity.h"

namespace agent {
namespace {

void report() {
    std::fputs("start-probe: ready\n", stdout);
    std::fflush(stdout);
    // Quit from the event loop, not from inside the render pass.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

}  // namespace

void installStartProbe(QQuickWindow* window, TransportActivity* requests) {
    const QByteArray mode = qgetenv("AGENT_START_PROBE");
    if (mode.isEmpty() || window == nullptr) return;
    const bool waitForAnswers = mode == "answers" && requests != nullptr;
    auto done = std::make_shared<bool>(false);
    if (waitForAnswers) {
        // A frame after every answer.
        QObject::connect(requests, &TransportActivity::settled, window,
                         [window] { window->update(); });
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [requests, waitForAnswers, done] {
            if (*done) return;
            // Unsettled: the next answer asks for the next frame.
            if (waitForAnswers && (requests->settledCount() == 0 || requests->inFlight() > 0))
                return;
            *done = true;
            report();
        },
        Qt::QueuedConnection);
}

}  // namespace agent
