#include "ui/snack_bar_service.h"

namespace agent {

SnackBarService& SnackBarService::instance() {
    static SnackBarService* service = new SnackBarService();
    return *service;
}

void SnackBarService::show(const QString& text, int durationMs) {
    history_.append(text);
    emit requested(text, durationMs);
}

}  // namespace agent
