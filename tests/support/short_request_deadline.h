// The console's request deadline set short for as long as the object lives,
// through the environment variable that overrides the setting; the default
// comes back after.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "global_config.h"

class ShortRequestDeadline {
  public:
    explicit ShortRequestDeadline(const QByteArray& seconds = "1") {
        qputenv("AGENT_CONSOLE_REQUEST_TIMEOUT", seconds);
        agent::GlobalConfig::reload();
    }
    ~ShortRequestDeadline() {
        qunsetenv("AGENT_CONSOLE_REQUEST_TIMEOUT");
        agent::GlobalConfig::reload();
    }
    ShortRequestDeadline(const ShortRequestDeadline&) = delete;
    ShortRequestDeadline& operator=(const ShortRequestDeadline&) = delete;

    // How long a test waits for what a short deadline ends: long enough for
    // a busy machine, far shorter than never.
    static constexpr int kAwaitMs = 15000;
};
