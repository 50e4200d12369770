// Ctrl+C (SIGINT) and SIGTERM end the console as its window's close does:
// the event loop quits and everything saved at exit (the window's geometry)
// is saved. A second signal while it quits ends it at once.
#pragma once

namespace agent {

// Call once, with the application made; false when the signals could not
// be taken (they then end the program as before).
bool quitOnSignals();

}  // namespace agent
