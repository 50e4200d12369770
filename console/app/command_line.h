#pragma once

#include <QStringList>
#include <optional>

namespace agent {

// Handles --help and --version; returns the exit code when the program should
// stop there, nothing when it should start. It needs no application object,
// so it runs before the GUI application connects to a display: both options
// work on a machine without one.
std::optional<int> handleCommandLine(const QStringList& arguments);

// The arguments as the GUI application will see them.
QStringList argumentsOf(int argc, char* argv[]);

}  // namespace agent
