/*
 * Reads and writes single values in an INI file, opening a new QSettings for each call.
 */
#include "core/window_state.h"

#include <QSettings>

#include "core/private_file.h"

namespace agent::window_state {

QString filePath() {
    return consoleDataFolder() + QStringLiteral("/window-state.ini");
}

QVariant value(const QString& key, const QVariant& fallback) {
    return QSettings(filePath(), QSettings::IniFormat).value(key, fallback);
}

void setValue(const QString& key, const QVariant& value) {
    preparePrivateFile(filePath());
    // The temporary is destroyed at the end of this statement, which writes the change out.
    QSettings(filePath(), QSettings::IniFormat).setValue(key, value);
}

}  // namespace agent::window_state
