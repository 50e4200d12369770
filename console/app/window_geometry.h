// Where a remembered window goes when it opens again: the screens may have
// changed since it was saved (a laptop away from its monitor, a lower
// resolution), and a window placed off screen or larger than the screen
// cannot be reached to move or close it.
#pragma once

#include <QRect>
#include <QSize>

namespace agent {

// `saved` moved and shrunk into `available` (a screen's available area),
// never below `minimum` unless the screen itself is smaller. A rectangle
// that already fits is returned as it is.
QRect fittedToScreen(const QRect& saved, const QRect& available, const QSize& minimum);

// Where a window goes the first time, with nothing remembered: its
// preferred size as far as `available` allows, centred in it. An 800 by 600
// screen, or a 1080-high one at 1.5 times (720 high), never cuts it off.
QRect firstStartGeometry(const QSize& preferred, const QRect& available);

}  // namespace agent
