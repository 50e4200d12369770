// The page kit's pauses (the one before a switch's reload). They run on Qt's
// timers; a test puts a clock of its own in their place and moves it on, so
// that it neither waits for a pause nor for the absence of one.
#pragma once

#include <QObject>
#include <functional>

namespace agent {

class PauseClock {
  public:
    PauseClock() = default;
    PauseClock(const PauseClock&) = delete;
    PauseClock& operator=(const PauseClock&) = delete;
    virtual ~PauseClock() = default;

    // Runs `run` on the UI thread once `ms` have passed, unless `context`
    // is destroyed first.
    virtual void after(int ms, QObject* context, std::function<void()> run) = 0;
};

// After `ms`, `run`, unless `context` is gone by then: on Qt's timers, or
// on the clock a PauseClockOverride set.
void afterPause(int ms, QObject* context, std::function<void()> run);

// Makes `clock` the kit's clock while it lives, then restores the one
// before (tests; UI thread only).
class PauseClockOverride {
  public:
    explicit PauseClockOverride(PauseClock& clock);
    ~PauseClockOverride();
    PauseClockOverride(const PauseClockOverride&) = delete;
    PauseClockOverride& operator=(const PauseClockOverride&) = delete;

  private:
    PauseClock* previous_;
};

}  // namespace agent
