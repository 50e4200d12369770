// What the logger needs to know about the request being served that the
// HTTP library's request object cannot carry: when it arrived and who sent
// it. One per server thread; a request is served on one thread from routing
// to logging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace agent_backend {

struct RequestTrace {
    std::int64_t arrivalMs = 0;
    std::string userId;
    // The answer as the request log keeps it, when the route could tell it
    // cheaper than the log reading the answer again (a sealed one), and the
    // size of the body it describes.
    std::optional<std::string> storedAnswer;
    std::size_t storedAnswerFor = 0;
};

RequestTrace& currentRequestTrace();

}  // namespace agent_backend
