// Files only their owner may read: the stored login state and the window's
// state. The folder is made 0700 and the file 0600 before anything is written,
// so no other user can read them even for a moment.
#pragma once

#include <QString>

namespace agent {

// Creates the folder and an empty file when missing and narrows both to the
// owner. False when the file cannot be made private.
bool preparePrivateFile(const QString& filePath);

// The console's own folder for stored state: $XDG_DATA_HOME/agent-console
// (or ~/.local/share/agent-console).
QString consoleDataFolder();

}  // namespace agent
