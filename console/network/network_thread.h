// The thread the UI thread's requests go out from. Qt hands a new TLS
// connection's `encrypted` signal to the manager's thread through a blocking
// queued connection: a manager on the UI thread stalls every handshake while
// that thread makes a page or draws a frame (at start, for the whole first
// frame), and its answers wait with it. Answers are read there too, so a
// large body never holds the window up while it arrives.
#pragma once

#include <functional>

// The thread is started on first use and stopped when the application ends.
namespace agent::network_thread {

// Runs `task` from the network thread's event loop.
void post(std::function<void()> task);

// Runs `task` there and waits for it to finish; nothing when the thread
// never started.
void runAndWaitIfRunning(std::function<void()> task);

}  // namespace agent::network_thread
