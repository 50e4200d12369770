#include "support/clock.h"

#include <atomic>
#include <chrono>

namespace agent_backend {
namespace {

const SystemClock kSystemClock;
// Server threads read it on every request; only tests ever change it. Set
// before any code runs, so that a static initialiser may read the time too.
constinit std::atomic<const Clock*> currentClock{&kSystemClock};

}  // namespace

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const Clock& processClock() {
    return *currentClock.load(std::memory_order_acquire);
}

ProcessClockOverride::ProcessClockOverride(const Clock& clock)
    : previous_(currentClock.exchange(&clock, std::memory_order_acq_rel)) {}

ProcessClockOverride::~ProcessClockOverride() {
    currentClock.store(previous_, std::memory_order_release);
}

}  // namespace agent_backend
