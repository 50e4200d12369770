/*
 * Prints a line at once until its quota for the current window is used up, then only counts it.
 * One mutex-guarded state holds the sink, the last line and the counters. No timer runs: the count
 * of held-back lines is written by a later call, when the line differs or a second has passed.
 */
#include "json/debug_print.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace agent {
namespace {

using Clock = std::chrono::steady_clock;

struct ThrottleState {
    std::mutex mutex;
    DebugPrintSink sink;
    std::string lastLine;
    Clock::time_point windowStart;
    int printedInWindow = 0;
    int suppressed = 0;
};

ThrottleState& state() {
    static ThrottleState instance;
    return instance;
}

void writeLine(const DebugPrintSink& sink, std::string_view line) {
    if (sink) {
        sink(line);
        return;
    }
    // stderr is unbuffered: the line is out before anything else happens.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// The caller holds the mutex, and must call this before the new line is printed so that "previous
// line" is true.
void flushSuppressed(ThrottleState& s) {
    if (s.suppressed > 0) {
        writeLine(s.sink,
                  "(previous line repeated " + std::to_string(s.suppressed) + " more times)");
        s.suppressed = 0;
    }
}

}  // namespace

void debugPrintThrottled(std::string_view line) {
    ThrottleState& s = state();
    // The lock stays held while the sink runs, so a sink must not call back into these functions.
    const std::lock_guard lock(s.mutex);
    const auto now = Clock::now();
    const bool sameLine = line == s.lastLine;
    if (!sameLine || now - s.windowStart >= std::chrono::seconds(1)) {
        flushSuppressed(s);
        if (!sameLine) {
            s.lastLine.assign(line);
        }
        s.windowStart = now;
        s.printedInWindow = 0;
    }
    // Eight equal lines within one second print five and count three.
    if (s.printedInWindow >= kDebugPrintRepeatsPerSecond) {
        ++s.suppressed;
        return;
    }
    ++s.printedInWindow;
    writeLine(s.sink, line);
}

DebugPrintSink setDebugPrintSink(DebugPrintSink sink) {
    ThrottleState& s = state();
    const std::lock_guard lock(s.mutex);
    DebugPrintSink previous = std::exchange(s.sink, std::move(sink));
    s.lastLine.clear();
    s.printedInWindow = 0;
    // A count not yet reported is dropped, not written to either sink.
    s.suppressed = 0;
    return previous;
}

}  // namespace agent
