// Collects the diagnostic console lines written while it lives.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "json/debug_print.h"
#include "json/json.h"

// Puts its own sink into the debug printer for its lifetime and then restores the earlier one, so
// captures may nest if they end in reverse order. The sink holds this, hence no copying.
class ConsoleLineCapture {
  public:
    ConsoleLineCapture()
        : previous_(agent::setDebugPrintSink(
              [this](std::string_view line) { lines_.append(agent::toQString(line)); })) {}
    ~ConsoleLineCapture() { agent::setDebugPrintSink(previous_); }

    ConsoleLineCapture(const ConsoleLineCapture&) = delete;
    ConsoleLineCapture& operator=(const ConsoleLineCapture&) = delete;

    const QStringList& lines() const { return lines_; }

  private:
    QStringList lines_;
    agent::DebugPrintSink previous_;
};
