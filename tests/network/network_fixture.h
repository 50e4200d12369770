// What the network tests share: a session store in a temporary file, a fake
// back end the console points at, secured replies built with the security
// library, and a capture of every log message.
#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <memory>

#include "core/pending.h"
#include "fake_backend.h"
#include "json/json.h"
#include "log_capture.h"
#include "network/authed_http_client.h"
#include "network/http_client.h"
#include "preferences_store.h"

class NetworkFixture {
  public:
    // For initTestCase: the preferences store, the back end, the settings.
    void setUp();
    // For cleanupTestCase: drops idle connections before the server stops.
    void tearDown();
    // For init: no session, no scripted answers, no recorded requests.
    void reset();

    FakeBackend& backend() { return *backend_; }

    // A stored token and shared key, as after a successful login.
    void signIn(const QString& token = QStringLiteral("token-1"), const QString& key = newKey());
    bool sessionCleared() const;

    static QString newKey();  // Base64 of 32 random bytes

  private:
    QTemporaryDir directory_;
    std::unique_ptr<agent::PreferencesStore> preferences_;
    std::unique_ptr<FakeBackend> backend_;
};

// The "result" of a secured reply carrying `payload`, built the way the back
// end builds it: data = AES-GCM of the JSON text, hashes over text, "-", the
// timestamp and the shared suffix.
agent::Json securedResult(const agent::Json& payload, const QString& key, qint64 timestamp = -1);
agent::Json securedResultOfText(const QString& plaintext, const QString& key,
                                qint64 timestamp = -1);

// A manager-API client with operations of the shapes later features add,
// built from the same blocks as the real operations.
class ProbeClient : public agent::HttpClient {
  public:
    ProbeClient();
    agent::Pending<agent::Resp> submit(const QString& path, const agent::Json& body) const {
        return post(path, body);
    }
    agent::Pending<agent::Resp> securedSubmit(const QString& path, const agent::Json& body) const {
        return post(path, body, agent::ResultKind::Any, agent::Secure::BodyAndResult);
    }

  protected:
    agent::RequestOptions requestOptions() const override {
        return agent::AuthedHttpClient().createOptions();
    }
};

// JSON as compact text, for comparisons that show both sides.
inline QString jsonText(const agent::Json& value) {
    return agent::toQString(agent::dumpJson(value));
}

// Waits until the pending result is known.
template <typename T>
bool settles(const agent::Pending<T>& pending, int timeoutMs = 10000) {
    return QTest::qWaitFor([&pending] { return pending.isFinished(); }, timeoutMs);
}
