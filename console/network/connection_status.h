// Whether the back end can be reached, as the last requests found it. The
// transport reports each exchange: a request that got no answer because the
// connection could not be made (refused, host unknown, timed out, dropped)
// marks the back end unreachable; any answered request, whatever its
// status, marks it reachable again. TLS refusals are neither: the server
// answered but was not trusted, which the page's own failure says.
//
// The window shows a banner while the back end is unreachable; its retry
// asks the pages to load again what they failed to load.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

namespace agent {

class ConnectionStatus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerConnection)
    QML_SINGLETON

    Q_PROPERTY(bool unreachable READ unreachable NOTIFY changed)
    // "host:port" of the server that could not be reached.
    Q_PROPERTY(QString host READ host NOTIFY changed)

  public:
    static ConnectionStatus& instance();
    static ConnectionStatus* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool unreachable() const { return unreachable_; }
    QString host() const { return host_; }

    void reportUnreachable(const QUrl& url);
    void reportAnswered();
    // Back to the first state (tests).
    void reset();

    // The banner's retry: pages that failed to load load again.
    Q_INVOKABLE void retry();

  signals:
    void changed();
    void retryRequested();

  private:
    ConnectionStatus() : QObject(nullptr) {}
    bool unreachable_ = false;
    QString host_;
};

}  // namespace agent
