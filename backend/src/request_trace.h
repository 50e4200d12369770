// What the logger needs to know about the request being served that the
// HTTP library's request object cannot carry: when it arrived and who sent
// it. One per server thread; a request is served on one thread from routing
// to logging.
#pragma once

#include <cstdint>
#include <string>

namespace agent_backend {

struct RequestTrace {
    std::int64_t arrivalMs = 0;
    std::string userId;
};

RequestTrace& currentRequestTrace();

}  // namespace agent_backend
