// The logged requests of `serve --demo`: a believable day of console traffic
// on each of the last days, today included, so the request log page shows
// rows for whatever recent range is picked first.
#pragma once

#include <cstddef>

namespace agent_backend {

struct BackendServices;
class RequestLog;

// Appends the demo entries (already redacted, as the log keeps entries).
void seedDemoRequestLog(BackendServices& services);

// Appends `count` such entries spread over the same days and commits them.
void seedManyRequestLogEntries(RequestLog& log, std::size_t count);

}  // namespace agent_backend
