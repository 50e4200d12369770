#include "core/first_frame.h"

#include <QPointer>
#include <QQuickWindow>
#include <vector>

namespace agent::first_frame {
namespace {

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool awaiting = false;
std::vector<Held> held;

void runHeld() {
    awaiting = false;
    // Work run here may hold back more; it runs at once now.
    std::vector<Held> due;
    due.swap(held);
    for (Held& item : due)
        if (item.context) item.work();
}

}  // namespace

void await(QQuickWindow* window) {
    if (window == nullptr || awaiting) return;
    awaiting = true;
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: the work runs from the event loop, not inside the render pass.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection] {
            QObject::disconnect(*connection);
            runHeld();
        },
        Qt::QueuedConnection);
    // A window closed before it drew anything drops the work for it and
    // holds nothing back after it.
    QObject::connect(window, &QObject::destroyed, [] {
        awaiting = false;
        held.clear();
    });
}

void runAfter(QObject* context, std::function<void()> work) {
    if (!awaiting) {
        work();
        return;
    }
    held.push_back({context, std::move(work)});
}

}  // namespace agent::first_frame
