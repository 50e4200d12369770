/*
 * Runs the console's network code against a fake back end, with its own preferences store, sign-in
 * and navigator. setUp comes first and once; reset then gives each test a fresh key, token and
 * navigator and drops the old answers. Secured answers are sealed with the key current at that
 * moment, the same one reset stored for the console, so they have to be prepared after reset.
 */
#include "hospital_fixture.h"

#include <QRandomGenerator>

#include "envelope.h"
#include "global_config.h"
#include "network/http_transport.h"
#include "route_config.h"
#include "secure_reply.h"
#include "test_environment.h"
#include "ui/snack_bar_service.h"

using namespace agent;

void HospitalFixture::setUp() {
    // On failure QVERIFY returns from here, so nothing below is built.
    QVERIFY(directory_.isValid());
    preferences_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
    RouteConfig::setPreferences(preferences_.get());
    backend_ = std::make_unique<FakeBackend>();
    pointConsoleAt(*backend_);
    // Cleared before the reload, so that a value from the shell running the tests does not reach
    // it.
    qunsetenv("AGENT_CONSOLE_SIGNATURE_SUFFIX");
    GlobalConfig::reload();
}

void HospitalFixture::tearDown() {
    // The pages go first, while the back end they talk to still exists.
    navigator_.reset();
    HttpTransport::clearConnections();
    backend_.reset();
    RouteConfig::clearAll();
    // RouteConfig holds a bare pointer to the store, so it is cleared here, after clearAll.
    RouteConfig::setPreferences(nullptr);
}

void HospitalFixture::reset() {
    navigator_.reset();
    RouteConfig::clearAll();
    backend_->reset();
    SnackBarService::instance().clearHistory();

    // Eight 32-bit numbers fill the 32 bytes exactly; in base64 the key has 44 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    key_ = QString::fromLatin1(bytes.toBase64());
    RouteConfig::storeToken(QStringLiteral("token-h"));
    RouteConfig::storeShareKey(key_);

    navigator_ = std::make_unique<Navigator>(nullptr);
    // A first page without a view model (the home page would start requests).
    navigator_->pushNamed(QStringLiteral("/first"));
}

void HospitalFixture::answerSecured(const QString& method, const QString& path, const Json& payload,
                                    const QString& message) {
    backend_->answer(method, path, 200, securedOkBody(payload, key_, message));
}

void HospitalFixture::answerPlain(const QString& method, const QString& path, const Json& result,
                                  const QString& message) {
    backend_->answer(method, path, 200, okEnvelope(result, message));
}

void HospitalFixture::answerFailure(const QString& method, const QString& path,
                                    const QString& message) {
    // 400 is both the HTTP status and the code inside the envelope.
    backend_->answer(method, path, 400, errorEnvelope(400, message));
}

QList<RecordedRequest> HospitalFixture::requests(const QString& method, const QString& path) const {
    QList<RecordedRequest> matching = backend_->requestsTo(path);
    // Filters a copy; the back end's own record stays whole.
    matching.removeIf([&](const RecordedRequest& request) { return request.method != method; });
    return matching;
}

QString HospitalFixture::bodyOf(const RecordedRequest& request) {
    return QString::fromUtf8(request.body);
}

QString HospitalFixture::lastSnackBar() {
    return SnackBarService::instance().last();
}

Json hospitalJson(const QString& id, const QString& name, const QString& areaName,
                  const QString& cover) {
    Json hospital = Json::object();
    hospital["id"] = toStdString(id);
    hospital["name"] = toStdString(name);
    hospital["areaName"] = toStdString(areaName);
    // Built from the name: 仁和医院 gives 仁和医院路1号, so a renamed hospital changes its address too.
    hospital["address"] = toStdString(name + QStringLiteral("路1号"));
    hospital["introduction"] = toStdString(name + QStringLiteral("简介"));
    hospital["cover"] = toStdString(cover);
    return hospital;
}
