// What the window keeps between runs that is state, not a setting: its
// geometry and the folder pictures were last picked from. It lives in a file
// of its own, so the user's settings file is never written.
#pragma once

#include <QString>
#include <QVariant>

namespace agent::window_state {

QString filePath();
QVariant value(const QString& key, const QVariant& fallback = {});
void setValue(const QString& key, const QVariant& value);

}  // namespace agent::window_state
