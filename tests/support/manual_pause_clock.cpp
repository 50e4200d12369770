#include "manual_pause_clock.h"

#include <algorithm>

ManualPauseClock::ManualPauseClock() : override_(*this) {}

void ManualPauseClock::after(int ms, QObject* context, std::function<void()> run) {
    pauses_.push_back({now_ + ms, context, std::move(run)});
}

void ManualPauseClock::advance(int ms) {
    const qint64 until = now_ + ms;
    // A pause that ends may start another, which may end within `ms` too.
    for (;;) {
        const auto next =
            std::min_element(pauses_.begin(), pauses_.end(),
                             [](const Pause& a, const Pause& b) { return a.endsAt < b.endsAt; });
        if (next == pauses_.end() || next->endsAt > until) break;
        Pause pause = std::move(*next);
        pauses_.erase(next);
        now_ = pause.endsAt;
        if (pause.context) pause.run();
    }
    now_ = until;
}

int ManualPauseClock::waiting() const {
    return static_cast<int>(std::count_if(pauses_.begin(), pauses_.end(), [](const Pause& pause) {
        return !pause.context.isNull();
    }));
}
