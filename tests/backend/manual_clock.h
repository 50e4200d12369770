// A back-end clock that stands still until the test moves it, for tests of
// what time does (sessions left idle, stale requests) that should not wait
// for it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "support/clock.h"

class ManualClock final : public agent_backend::Clock {
  public:
    explicit ManualClock(std::int64_t startMs) : now_(startMs) {}

    std::int64_t nowMs() const override { return now_.load(); }
    void advance(std::chrono::milliseconds by) { now_ += by.count(); }

  private:
    std::atomic<std::int64_t> now_;
};
