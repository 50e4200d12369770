/*
 * Keeps one process-wide record of whether the back end was reachable; changed() goes out only
 * when a report alters that record, and on each reset.
 */
#include "network/connection_status.h"

#include <QJSEngine>

namespace agent {

ConnectionStatus& ConnectionStatus::instance() {
    static ConnectionStatus* status = new ConnectionStatus;  // lives as long as the process
    return *status;
}

ConnectionStatus* ConnectionStatus::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine could claim the shared object and delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void ConnectionStatus::reportUnreachable(const QUrl& url) {
    const QString host =
        url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    if (unreachable_ && host_ == host) return;
    unreachable_ = true;
    host_ = host;
    emit changed();
}

void ConnectionStatus::reportAnswered() {
    // The host stays stored, yet its next failure notifies again because unreachable_ is false.
    if (!unreachable_) return;
    unreachable_ = false;
    emit changed();
}

void ConnectionStatus::reset() {
    unreachable_ = false;
    host_.clear();
    emit changed();
}

void ConnectionStatus::retry() {
    emit retryRequested();
}

}  // namespace agent
