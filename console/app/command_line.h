#pragma once

#include <QCoreApplication>
#include <optional>

namespace agent {

// Handles --help and --version; returns the exit code when the program should
// stop there, nothing when it should start.
std::optional<int> handleCommandLine(QCoreApplication& app);

}  // namespace agent
