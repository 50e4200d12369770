/*
 * Keeps string values in an INI file through QSettings, and syncs after each change instead of
 * waiting for QSettings to write later.
 */
#include "preferences_store.h"

#include "core/private_file.h"

namespace agent {

std::unique_ptr<PreferencesStore> PreferencesStore::open() {
    return std::make_unique<PreferencesStore>(defaultFilePath());
}

PreferencesStore::PreferencesStore(const QString& filePath) {
    // Must come before QSettings is given the path, so that the file is prepared before any value
    // is read from or written to it.
    preparePrivateFile(filePath);
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

QString PreferencesStore::value(const QString& key) const {
    // A missing key reads as an empty string, the same as a stored empty value; contains() tells
    // the two apart.
    return settings_->value(key).toString();
}

bool PreferencesStore::contains(const QString& key) const {
    return settings_->contains(key);
}

// Writes reach the file right away: a crash must not lose a fresh sign-in.
void PreferencesStore::setValue(const QString& key, const QString& value) {
    settings_->setValue(key, value);
    settings_->sync();
}

void PreferencesStore::remove(const QString& key) {
    settings_->remove(key);
    settings_->sync();
}

void PreferencesStore::clear() {
    settings_->clear();
    settings_->sync();
}

QStringList PreferencesStore::keys() const {
    return settings_->allKeys();
}

QString PreferencesStore::defaultFilePath() {
    return consoleDataFolder() + QStringLiteral("/preferences.ini");
}

}  // namespace agent
