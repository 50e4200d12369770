/*
 * Backs the Pending templates: settled states queue their callbacks through postToUiThread, and
 * whatever a callback throws is turned into message text here.
 */
#include "core/pending.h"

#include <QMetaObject>
#include <stdexcept>

#include "logging.h"

namespace agent::detail {

QString describeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void postToUiThread(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;  // shutting down: nothing may run any more
    // Queued even when the caller is already on the UI thread; a direct call would run
    // continuations inside resolve or then.
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void reportUnhandledFailure(const QString& message) {
    qCCritical(lcNet).noquote() << "operation failed:" << message;
}

}  // namespace agent::detail
