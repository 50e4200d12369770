#include "console_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include "core/session_store.h"
#include "core/sign_out_reason.h"
#include "core/window_state.h"
#include "envelope.h"
#include "global_config.h"
#include "network/connection_status.h"
#include "network/http_transport.h"
#include "route_config.h"
#include "secure_reply.h"
#include "test_environment.h"
#include "ui/snack_bar_service.h"

using namespace agent;

QString ConsoleFixture::storePath() const {
    return directory_.filePath(QStringLiteral("preferences.ini"));
}

void ConsoleFixture::setUp() {
    // On failure QVERIFY returns from this function at once, which leaves store_, backend_ and
    // navigator_ null.
    QVERIFY(directory_.isValid());
    store_ = std::make_unique<PreferencesStore>(storePath());
    SessionStore::setPreferences(store_.get());
    backend_ = std::make_unique<FakeBackend>();
    pointConsoleAt(*backend_);
    qunsetenv("AGENT_CONSOLE_SIGNATURE_SUFFIX");
    GlobalConfig::reload();
    navigator_ = std::make_unique<Navigator>(nullptr);
}

void ConsoleFixture::tearDown() {
    navigator_.reset();
    HttpTransport::clearConnections();
    backend_.reset();
    SessionStore::clearAll();
    SessionStore::setPreferences(nullptr);
}

void ConsoleFixture::reset() {
    navigator_.reset();
    // Pages deleted later (popped ones) go now, before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SessionStore::setPreferences(store_.get());
    SessionStore::clearAll();
    key_.clear();
    backend_->reset();
    SnackBarService::instance().clearHistory();
    SnackBarService::instance().clearQueue();
    ConnectionStatus::instance().reset();
    (void)takeSignOutReason();
    // The window's remembered state (its geometry, the picture folder) is
    // no test's business but its own.
    QFile::remove(window_state::filePath());
    navigator_ = std::make_unique<Navigator>(nullptr);
}

void ConsoleFixture::signIn(const QString& token, const QString& key) {
    key_ = key;
    SessionStore::storeToken(token);
    SessionStore::storeShareKey(key);
}

bool ConsoleFixture::sessionCleared() const {
    return store_->keys().isEmpty() && !SessionStore::currentShareKey() &&
           !SessionStore::currentCrypt();
}

QString ConsoleFixture::nextStartRoute() {
    PreferencesStore fresh(storePath());
    SessionStore::setPreferences(&fresh);
    QString route = RouteConfig::initialRouteName();
    SessionStore::setPreferences(store_.get());
    return route;
}

void ConsoleFixture::pushFirstPage() {
    navigator_->pushNamed(QStringLiteral("/first"));
}

void ConsoleFixture::answerSecured(const QString& method, const QString& path, const Json& payload,
                                   const QString& message) {
    backend_->answer(method, path, 200, securedOkBody(payload, key_, message));
}

void ConsoleFixture::answerPlain(const QString& method, const QString& path, const Json& result,
                                 const QString& message) {
    backend_->answer(method, path, 200, okEnvelope(result, message));
}

void ConsoleFixture::answerFailure(const QString& method, const QString& path,
                                   const QString& message) {
    backend_->answer(method, path, 400, errorEnvelope(400, message));
}

QList<RecordedRequest> ConsoleFixture::requests(const QString& method, const QString& path) const {
    QList<RecordedRequest> matching = backend_->requestsTo(path);
    // The comparison is case-sensitive against the method as it was received: "POST" matches,
    // "post" finds nothing, although scripting an answer accepts either.
    matching.removeIf([&](const RecordedRequest& request) { return request.method != method; });
    return matching;
}

bool ConsoleFixture::staysQuiet(int ms) const {
    // Only requests beyond those already recorded count: with 3 recorded it waits for a fourth. A
    // quiet result takes the full ms.
    return !backend_->waitForRequests(backend_->requestCount() + 1, ms);
}

QString ConsoleFixture::bodyOf(const RecordedRequest& request) {
    return QString::fromUtf8(request.body);
}

QString ConsoleFixture::lastSnackBar() {
    return SnackBarService::instance().last();
}

QString ConsoleFixture::newKey() {
    QByteArray bytes(32, Qt::Uninitialized);
    // Eight 32-bit words fill exactly the 32 bytes, which start uninitialized, so the two numbers
    // must change together.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return QString::fromLatin1(bytes.toBase64());
}
