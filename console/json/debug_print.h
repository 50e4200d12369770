// Diagnostic lines that must reach the developer whatever the log level:
// written straight to stderr, not through the logging filter. Identical
// lines repeated in a burst (one bad field in every row of a long list) are
// throttled so they cannot flood the terminal.
#pragma once

#include <functional>
#include <string_view>

namespace agent {

// At most this many copies of the same line per second; the rest are
// counted and reported once the burst ends.
inline constexpr int kDebugPrintRepeatsPerSecond = 5;

void debugPrintThrottled(std::string_view line);

// Where lines go (stderr when empty). Returns the previous sink. Replacing
// the sink also starts a fresh throttling window, so tests see every line.
using DebugPrintSink = std::function<void(std::string_view line)>;
DebugPrintSink setDebugPrintSink(DebugPrintSink sink);

}  // namespace agent
