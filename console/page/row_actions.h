// The sending controls of a list's rows (delete, on/off switch). Per row: one
// request at a time; none after its deletion succeeded; a switch again only
// once a reload shows what the last one changed. The rows whose request is
// on its way are `busyKeys`, which QML shows.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace agent {

class RowActions : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QStringList busyKeys READ busyKeys NOTIFY changed)

  public:
    // What a success means for the row.
    enum class AfterSuccess {
        Done,         // the record is gone: nothing more for this row
        UntilReload,  // again once a reload shows the change
    };

    explicit RowActions(QObject* parent = nullptr);

    QStringList busyKeys() const { return busy_.values(); }
    Q_INVOKABLE bool isBusy(const QString& key) const { return busy_.contains(key); }

    // Claims the row for one request; false when the policy refuses.
    bool claim(const QString& key);
    void finish(const QString& key, bool success, AfterSuccess after);
    // A reload started: it will show the switches that succeeded before it.
    void reloadStarted();
    // That reload (or a later one) showed the list as it is now.
    void listReloaded();

  signals:
    void changed();

  private:
    QSet<QString> busy_;
    QSet<QString> done_;
    QSet<QString> untilReload_;
    QSet<QString> untilAnswer_;
};

}  // namespace agent
