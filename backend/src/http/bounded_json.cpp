#include "http/bounded_json.h"

namespace agent_backend {

bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) return true;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

nlohmann::ordered_json parseBoundedJson(std::string_view text) {
    // The parser takes a NUL for the end of its input and would accept the
    // value before it, whatever follows. JSON text never holds one: even
    // inside a string it must be escaped.
    if (text.find('\0') != std::string_view::npos || nestsDeeperThan(text, kMaxJsonDepth)) {
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    return nlohmann::ordered_json::parse(text, nullptr, false);
}

}  // namespace agent_backend
