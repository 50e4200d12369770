// Work that the console's first frame should not wait for: reading the window
// icon, setting TLS up for the sign-in page, making its key pair.
#pragma once

#include <QObject>
#include <functional>

class QQuickWindow;

namespace agent::first_frame {

// From here until `window` has drawn its first frame, runAfter() holds work
// back; then it runs, in the order it was given.
void await(QQuickWindow* window);

// Runs `work` once the awaited first frame is drawn, or at once when none is
// awaited (the frame is drawn already, or there is no console window, as in
// tests). Nothing runs once `context` is gone.
void runAfter(QObject* context, std::function<void()> work);

}  // namespace agent::first_frame
