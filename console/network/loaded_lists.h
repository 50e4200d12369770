// The newest list each list request brought, kept while the console runs, so
// that a summary of them (the home page's dashboard) needs no request of its
// own. A list is known by its request: method, path and plain body ("POST
// /manager/goods/ {"type":0}"). Only successful answers of the UI thread's
// list operations are kept; a failed reload keeps the list before it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "core/pending.h"
#include "json/json.h"
#include "network/resp.h"

namespace agent {

class LoadedLists : public QObject {
    Q_OBJECT

  public:
    static LoadedLists& instance();

    static QString keyOf(const QByteArray& method, const QUrl& url,
                         const std::optional<Json>& body);

    // Keeps the list `request` brings, when it brings one.
    void remember(const QString& key, const Pending<Resp>& request);
    // The newest list of that request; null when none came yet.
    std::shared_ptr<const Json> list(const QString& key) const { return lists_.value(key); }
    void store(const QString& key, Json list);
    void clear();

  signals:
    void changed(const QString& key);

  private:
    LoadedLists() = default;
    QHash<QString, std::shared_ptr<const Json>> lists_;
};

}  // namespace agent
