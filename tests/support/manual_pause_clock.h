// The page kit's pauses on a clock the test moves on: while it lives, a pause
// runs only inside advance(), and what is still waiting can be counted.
#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "page/pause_clock.h"

class ManualPauseClock final : public agent::PauseClock {
  public:
    ManualPauseClock();

    void after(int ms, QObject* context, std::function<void()> run) override;

    // Moves time on by `ms`, running the pauses that end meanwhile in the
    // order they end (those whose context is gone are dropped).
    void advance(int ms);
    // Pauses not yet ended whose context still lives.
    int waiting() const;

  private:
    struct Pause {
        qint64 endsAt;
        QPointer<QObject> context;
        std::function<void()> run;
    };

    agent::PauseClockOverride override_;
    qint64 now_ = 0;
    std::vector<Pause> pauses_;
};
