#include "page/pause_clock.h"

#include <QTimer>

namespace agent {
namespace {

class QtPauseClock final : public PauseClock {
  public:
    void after(int ms, QObject* context, std::function<void()> run) override {
        QTimer::singleShot(ms, context, std::move(run));
    }
};

QtPauseClock qtPauseClock;
PauseClock* pauseClock = &qtPauseClock;

}  // namespace

void afterPause(int ms, QObject* context, std::function<void()> run) {
    pauseClock->after(ms, context, std::move(run));
}

PauseClockOverride::PauseClockOverride(PauseClock& clock) : previous_(pauseClock) {
    pauseClock = &clock;
}

PauseClockOverride::~PauseClockOverride() {
    pauseClock = previous_;
}

}  // namespace agent
