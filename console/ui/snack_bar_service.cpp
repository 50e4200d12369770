/*
 * Records the text of a request, then signals it for display; the single instance stays in C++
 * ownership so that the QML engine does not delete it.
 */
#include "ui/snack_bar_service.h"

#include <QJSEngine>

namespace agent {

SnackBarService& SnackBarService::instance() {
    static SnackBarService* service = new SnackBarService();
    return *service;
}

SnackBarService* SnackBarService::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void SnackBarService::show(const QString& text, int durationMs) {
    history_.append(text);
    emit requested(text, durationMs);
}

}  // namespace agent
