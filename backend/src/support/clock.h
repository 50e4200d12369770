// The back end's sense of time. Whatever stamps, expires or ages data reads
// the process clock (through nowMs()), so that a test can put a clock of its
// own in its place and move time on instead of waiting for it to pass.
#pragma once

#include <cstdint>

namespace agent_backend {

class Clock {
  public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch. Read from any thread.
    virtual std::int64_t nowMs() const = 0;
};

// The real time of day.
class SystemClock final : public Clock {
  public:
    std::int64_t nowMs() const override;
};

// The process clock: the system clock unless a ProcessClockOverride holds
// another one.
const Clock& processClock();

// Makes `clock` the process clock while it lives, then restores the one
// before. For tests, which start and end it on their own thread while no
// request runs; `clock` must outlive it.
class ProcessClockOverride {
  public:
    explicit ProcessClockOverride(const Clock& clock);
    ~ProcessClockOverride();
    ProcessClockOverride(const ProcessClockOverride&) = delete;
    ProcessClockOverride& operator=(const ProcessClockOverride&) = delete;

  private:
    const Clock* previous_;
};

}  // namespace agent_backend
