// JSON from outside (request bodies, opened envelopes) with a bound on how
// deeply arrays and objects nest. Printing, redacting and comparing a value
// all recurse once per level, so a body of a hundred thousand "[" would
// exhaust a worker's stack; such a body is refused before it is parsed.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace agent_backend {

// Far deeper than anything the console sends (a few levels).
inline constexpr std::size_t kMaxJsonDepth = 64;

// Whether arrays and objects in `text` nest deeper than `limit`. Counts the
// brackets outside strings in one pass, without parsing; for malformed text
// the answer does not matter, as the parser refuses it anyway.
bool nestsDeeperThan(std::string_view text, std::size_t limit);

// The parsed value, or a discarded one when `text` is not exactly one JSON
// value with only whitespace around it, or nests deeper than kMaxJsonDepth.
nlohmann::ordered_json parseBoundedJson(std::string_view text);

}  // namespace agent_backend
