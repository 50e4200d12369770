#include "network/loaded_lists.h"

#include <QThread>

namespace agent {

// Only the UI thread's requests are kept: HttpClient asks for this object
// only there.
LoadedLists& LoadedLists::instance() {
    static LoadedLists* lists = new LoadedLists;  // lives as long as the process
    return *lists;
}

QString LoadedLists::keyOf(const QByteArray& method, const QUrl& url,
                           const std::optional<Json>& body) {
    QString key = QString::fromLatin1(method) + QLatin1Char(' ') + url.path();
    if (body) key += QLatin1Char(' ') + QString::fromStdString(dumpJson(*body));
    return key;
}

void LoadedLists::remember(const QString& key, const Pending<Resp>& request) {
    if (QThread::currentThread() != thread()) return;  // made on the UI thread, see keyOf
    request.handle(
        this,
        [this, key](const Resp& resp) {
            if (resp.success && resp.result && resp.result->is_array()) store(key, *resp.result);
        },
        [](const QString&) {});
}

void LoadedLists::store(const QString& key, Json list) {
    lists_.insert(key, std::make_shared<const Json>(std::move(list)));
    emit changed(key);
}

void LoadedLists::clear() {
    lists_.clear();
}

}  // namespace agent
