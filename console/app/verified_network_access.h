// Picture loading in QML (Image with an https source) goes through the QML
// engine's own network access manager, not through the clients. This makes
// those managers verify TLS exactly as the clients do: the system CAs plus
// the configured CA file, never ignoring an SSL error.
#pragma once

class QQmlEngine;

namespace agent {

// Installs a factory that lives for the rest of the process; call it on the
// UI thread before the engine loads anything.
void installVerifiedNetworkAccess(QQmlEngine& engine);

}  // namespace agent
