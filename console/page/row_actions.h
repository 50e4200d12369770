// The sending controls of a list's rows (delete, on/off switch). Per row: one
// request at a time; none after its deletion succeeded; a switch again only
// once a reload shows what the last one changed.
#pragma once

#include <QSet>
#include <QString>

namespace agent {

class RowActions {
  public:
    // What a success means for the row.
    enum class AfterSuccess {
        Done,         // the record is gone: nothing more for this row
        UntilReload,  // again once a reload shows the change
    };

    // Claims the row for one request; false when the policy refuses.
    bool claim(const QString& key);
    void finish(const QString& key, bool success, AfterSuccess after);
    // A reload started: it will show the switches that succeeded before it.
    void reloadStarted();
    // That reload (or a later one) showed the list as it is now.
    void listReloaded();

  private:
    QSet<QString> busy_;
    QSet<QString> done_;
    QSet<QString> untilReload_;
    QSet<QString> untilAnswer_;
};

}  // namespace agent
