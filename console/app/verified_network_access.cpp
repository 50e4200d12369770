#include "app/verified_network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSslConfiguration>

#include "network/http_transport.h"

namespace agent {
namespace {

class VerifiedNetworkAccessManager final : public QNetworkAccessManager {
  public:
    using QNetworkAccessManager::QNetworkAccessManager;

  protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        QNetworkRequest verified(request);
        verified.setSslConfiguration(HttpTransport::sslConfiguration());
        return QNetworkAccessManager::createRequest(operation, verified, data);
    }
};

// The engine asks for a manager per thread, including its picture loading
// thread, so create() must be safe to call from any thread.
class VerifiedNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override {
        return new VerifiedNetworkAccessManager(parent);
    }
};

}  // namespace

void installVerifiedNetworkAccess(QQmlEngine& engine) {
    static VerifiedNetworkAccessFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

}  // namespace agent
