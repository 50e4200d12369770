// The console's largest answer set for as long as the object lives, through
// the environment variable that overrides the setting; the default comes
// back after.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "global_config.h"

class LargestAnswerSetting {
  public:
    explicit LargestAnswerSetting(const QByteArray& megabytes) {
        qputenv("AGENT_CONSOLE_LARGEST_ANSWER", megabytes);
        agent::GlobalConfig::reload();
    }
    ~LargestAnswerSetting() {
        qunsetenv("AGENT_CONSOLE_LARGEST_ANSWER");
        agent::GlobalConfig::reload();
    }
    LargestAnswerSetting(const LargestAnswerSetting&) = delete;
    LargestAnswerSetting& operator=(const LargestAnswerSetting&) = delete;
};
