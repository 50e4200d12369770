// The logged requests of `serve --demo`: a believable day of console traffic
// on each of the last days, today included, so the request log page shows
// rows for whatever recent range is picked first.
#pragma once

namespace agent_backend {

struct BackendServices;

// Appends the demo entries (already redacted, as the log keeps entries).
void seedDemoRequestLog(BackendServices& services);

}  // namespace agent_backend
