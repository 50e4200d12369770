// What the hospital page tests share: a signed-in session with a shared key,
// the HTTPS fake back end the console points at, a mounted navigator with a
// first page, and helpers that answer in the back end's envelopes.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "fake_backend.h"
#include "json/json.h"
#include "navigator.h"
#include "core/pending.h"
#include "preferences_store.h"

class HospitalFixture {
  public:
    // For initTestCase and cleanupTestCase.
    void setUp();
    void tearDown();
    // For init: a fresh session and navigator, no answers, no requests, no
    // snack bars.
    void reset();

    FakeBackend& backend() { return *backend_; }
    agent::Navigator& navigator() { return *navigator_; }
    const QString& sharedKey() const { return key_; }

    // Standing answers in the back end's envelopes ("path" is the full
    // path, such as "/manager/hospital/").
    void answerSecured(const QString& method, const QString& path, const agent::Json& payload,
                       const QString& message = QStringLiteral("success"));
    void answerPlain(const QString& method, const QString& path, const agent::Json& result,
                     const QString& message = QStringLiteral("success"));
    void answerFailure(const QString& method, const QString& path, const QString& message);

    // The requests of one method to one path, in order.
    QList<RecordedRequest> requests(const QString& method, const QString& path) const;
    int requestCount(const QString& method, const QString& path) const {
        return static_cast<int>(requests(method, path).size());
    }

    // The request body as JSON text; "" when there was none.
    static QString bodyOf(const RecordedRequest& request);
    // The last snack bar text.
    static QString lastSnackBar();

  private:
    QTemporaryDir directory_;
    std::unique_ptr<agent::PreferencesStore> preferences_;
    std::unique_ptr<FakeBackend> backend_;
    std::unique_ptr<agent::Navigator> navigator_;
    QString key_;
};

// A hospital record as the back end sends it.
agent::Json hospitalJson(const QString& id, const QString& name, const QString& areaName,
                         const QString& cover = QStringLiteral("covers/a.png"));

template <typename T>
bool settles(const agent::Pending<T>& pending, int timeoutMs = 10000) {
    return QTest::qWaitFor([&pending] { return pending.isFinished(); }, timeoutMs);
}
