/*
 * Moves and resizes restart one single-shot timer, and its timeout writes the geometry under the
 * key that saved() reads back.
 */
#include "app/geometry_keeper.h"

#include "core/window_state.h"

namespace agent {
namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

}  // namespace

GeometryKeeper::GeometryKeeper(QQuickWindow* window, QObject* parent)
    : QObject(parent), window_(window) {
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    connect(&rest_, &QTimer::timeout, this, &GeometryKeeper::saveNow);
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, &rest_, qOverload<>(&QTimer::start));
}

void GeometryKeeper::saveNow() {
    // A direct call also cancels the pending timeout, which would write again.
    rest_.stop();
    // window_ is null once the window is destroyed.
    if (window_) window_state::setValue(kGeometryKey, window_->geometry());
}

QRect GeometryKeeper::saved() {
    return window_state::value(kGeometryKey).toRect();
}

}  // namespace agent
