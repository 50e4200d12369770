#include "app/start_probe.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace agent {
namespace {

bool networkSettled(QNetworkAccessManager* network, const int& answered) {
    if (answered == 0) return false;
    for (const QNetworkReply* reply : network->findChildren<QNetworkReply*>())
        if (!reply->isFinished()) return false;
    return true;
}

void report() {
    std::fputs("start-probe: ready\n", stdout);
    std::fflush(stdout);
    // Quit from the event loop, not from inside the render pass.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

}  // namespace

void installStartProbe(QQuickWindow* window, QNetworkAccessManager* network) {
    const QByteArray mode = qgetenv("AGENT_START_PROBE");
    if (mode.isEmpty() || window == nullptr) return;
    const bool waitForAnswers = mode == "answers" && network != nullptr;
    auto answered = std::make_shared<int>(0);
    auto done = std::make_shared<bool>(false);
    if (waitForAnswers) {
        QObject::connect(network, &QNetworkAccessManager::finished, window,
                         [answered, window] {
                             ++*answered;
                             window->update();  // a frame after every answer
                         });
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [network, waitForAnswers, answered, done] {
            if (*done) return;
            // Unsettled: the next answer asks for the next frame.
            if (waitForAnswers && !networkSettled(network, *answered)) return;
            *done = true;
            report();
        },
        Qt::QueuedConnection);
}

}  // namespace agent
