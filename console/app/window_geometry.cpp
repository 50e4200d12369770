/*
 * Fits a remembered rectangle into a screen area, size first and position second, or centres a new
 * one there; an empty area leaves the size asked for untouched.
 */
#include "app/window_geometry.h"

#include <algorithm>

namespace agent {

QRect fittedToScreen(const QRect& saved, const QRect& available, const QSize& minimum) {
    if (available.isEmpty() || available.contains(saved)) return saved;
    // Saved 1200, available 1000, minimum 800 gives 1000; saved 500 gives 800.
    const int width = std::max(std::min(saved.width(), available.width()),
                               std::min(minimum.width(), available.width()));
    const int height = std::max(std::min(saved.height(), available.height()),
                                std::min(minimum.height(), available.height()));
    // The size now fits, so moving one edge inside cannot push the opposite one out: with x from 0
    // to 1919, left 1500 and width 800 end at left 1120.
    QRect fitted(saved.topLeft(), QSize(width, height));
    // Moved back inside, the top-left corner first so the title bar shows.
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

QRect firstStartGeometry(const QSize& preferred, const QRect& available) {
    if (available.isEmpty()) return QRect(QPoint(0, 0), preferred);
    QRect placed(QPoint(0, 0), preferred.boundedTo(available.size()));
    placed.moveCenter(available.center());
    return placed;
}

}  // namespace agent
