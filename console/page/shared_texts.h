// Equal texts of a list's rows share one copy: a patient with many orders,
// a step, a state, a set of badges is held once however many rows show it.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace agent {

class SharedTexts {
  public:
    // `text`, or the equal text met before.
    QString operator()(const QString& text) { return *known_.insert(text); }

    // The value met before under `key`, or the one `make` gives, kept under it.
    template <class Make>
    QVariant valueOf(const QString& key, Make&& make) {
        auto found = values_.find(key);
        if (found == values_.end()) found = values_.insert(key, make());
        return *found;
    }

  private:
    QSet<QString> known_;
    QHash<QString, QVariant> values_;
};

}  // namespace agent
