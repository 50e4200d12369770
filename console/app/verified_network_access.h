// Picture loading in QML (Image with an https source) goes through the QML
// engine's own network access manager, not through the clients. This makes
// those managers verify TLS exactly as the clients do: the system CAs plus
// the configured CA file, never ignoring an SSL error. They also bound each
// picture, so that no address can fill memory or keep a connection forever:
// a download stops past kLargestPicture bytes, or after the request
// deadline passes without a byte arriving, and the picture fails.
#pragma once

#include <QtGlobal>

class QQmlEngine;

namespace agent {

inline constexpr qint64 kLargestPicture = 20LL * 1024 * 1024;

// Installs a factory that lives for the rest of the process; call it on the
// UI thread before the engine loads anything.
void installVerifiedNetworkAccess(QQmlEngine& engine);

}  // namespace agent
