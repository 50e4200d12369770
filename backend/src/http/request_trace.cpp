/*
 * Gives each thread its own request trace, created on first use.
 */
#include "http/request_trace.h"

namespace agent_backend {

RequestTrace& currentRequestTrace() {
    thread_local RequestTrace trace;
    return trace;
}

}  // namespace agent_backend
