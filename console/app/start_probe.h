// The probe of the start benchmark (bench/console_start), shared with the
// minimal window it is compared with. Without AGENT_START_PROBE it does
// nothing. With AGENT_START_PROBE=first-frame the program prints
// "start-probe: ready" on standard output when the window's first frame is
// on screen, and quits; with AGENT_START_PROBE=answers it waits instead for
// the first frame drawn after the UI thread's requests (TransportActivity)
// have answered and nothing is left in flight.
#pragma once

class QQuickWindow;

namespace agent {

class TransportActivity;

void installStartProbe(QQuickWindow* window, TransportActivity* requests = nullptr);

}  // namespace agent
