// The key-value preferences store: the stored login state and nothing else,
// in $XDG_DATA_HOME/agent-console/preferences.ini. It is a file of its own
// because clearing the session clears the whole store.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace agent {

class PreferencesStore {
  public:
    // Opens the store at its default place, creating its folder.
    static std::unique_ptr<PreferencesStore> open();
    explicit PreferencesStore(const QString& filePath);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);
    void clear();
    QStringList keys() const;

    static QString defaultFilePath();

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace agent
