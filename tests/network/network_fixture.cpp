/*
 * Gives tests a session store in a temporary file and a local back end, and builds encrypted
 * replies with their hashes. setUp() has to come first, because reset() and sessionCleared() use
 * the objects it makes. RouteConfig holds only a plain pointer to the store, so tearDown() takes
 * it back before the fixture is destroyed.
 */
#include "network_fixture.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include "agent_security/agent_security.h"
#include "global_config.h"
#include "network/http_transport.h"
#include "route_config.h"
#include "test_environment.h"

using namespace agent;

void NetworkFixture::setUp() {
    QVERIFY(directory_.isValid());
    preferences_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
    RouteConfig::setPreferences(preferences_.get());
    backend_ = std::make_unique<FakeBackend>();
    pointConsoleAt(*backend_);
    qunsetenv("AGENT_CONSOLE_SIGNATURE_SUFFIX");
    GlobalConfig::reload();
}

void NetworkFixture::tearDown() {
    HttpTransport::clearConnections();
    backend_.reset();
    RouteConfig::clearAll();
    RouteConfig::setPreferences(nullptr);
}

void NetworkFixture::reset() {
    RouteConfig::clearAll();
    backend_->reset();
}

void NetworkFixture::signIn(const QString& token, const QString& key) {
    RouteConfig::storeToken(token);
    RouteConfig::storeShareKey(key);
}

bool NetworkFixture::sessionCleared() const {
    return preferences_->keys().isEmpty() && !RouteConfig::currentShareKey() &&
           !RouteConfig::currentCrypt();
}

QString NetworkFixture::newKey() {
    QByteArray bytes(32, Qt::Uninitialized);
    // Eight numbers of 4 bytes fill the 32 bytes exactly; their Base64 text has 44 characters.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return QString::fromLatin1(bytes.toBase64());
}

ProbeClient::ProbeClient() : HttpClient(GlobalConfig::managerBaseUrl()) {}

Json securedResultOfText(const QString& plaintext, const QString& key, qint64 timestamp) {
    if (timestamp < 0) timestamp = QDateTime::currentMSecsSinceEpoch();
    // A timestamp of 5 gives the tail "-5AgS". The reply has to carry the same number, or its
    // hashes cannot be recomputed.
    const QString tail = QLatin1Char('-') + QString::number(timestamp) + QStringLiteral("AgS");
    const QString data = security::aesEncrypt(plaintext, key);
    Json result = Json::object();
    result["data"] = toStdString(data);
    // This hash covers the plain text and the next one the encrypted text.
    result["signature"] = toStdString(security::sha256(plaintext + tail));
    result["signWrap"] = toStdString(security::sha256(data + tail));
    result["timestamp"] = timestamp;
    return result;
}

Json securedResult(const Json& payload, const QString& key, qint64 timestamp) {
    return securedResultOfText(toQString(dumpJson(payload)), key, timestamp);
}
