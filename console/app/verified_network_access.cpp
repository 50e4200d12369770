#include "app/verified_network_access.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSslConfiguration>
#include <mutex>

#include "global_config.h"
#include "network/http_transport.h"
#include "network/reply_limits.h"

namespace agent {
namespace {

class VerifiedNetworkAccessManager final : public QNetworkAccessManager {
  public:
    VerifiedNetworkAccessManager(const ReplyLimits& limits, QObject* parent)
        : QNetworkAccessManager(parent), limits_(limits) {}

  protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        QNetworkRequest verified(request);
        verified.setSslConfiguration(HttpTransport::sslConfiguration());
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, verified, data);
        limitReply(reply, limits_);
        return reply;
    }

  private:
    const ReplyLimits limits_;
};

// The engine asks for a manager per thread, including its picture loading
// thread, so create() must be safe to call from any thread.
class VerifiedNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override {
        const std::lock_guard lock(mutex_);
        return new VerifiedNetworkAccessManager(limits_, parent);
    }
    // The settings are read on the UI thread, when an engine is set up.
    void readSettings() {
        const std::lock_guard lock(mutex_);
        // A large picture on a slow link still comes while it moves.
        limits_ = {GlobalConfig::requestTimeoutMs(), ReplyLimits::Deadline::Inactivity,
                   kLargestPicture};
    }

  private:
    std::mutex mutex_;
    ReplyLimits limits_;
};

}  // namespace

void installVerifiedNetworkAccess(QQmlEngine& engine) {
    static VerifiedNetworkAccessFactory factory;
    factory.readSettings();
    engine.setNetworkAccessManagerFactory(&factory);
}

}  // namespace agent
