// The one fixture of the console's tests: a preferences store in a temporary
// file, the HTTPS fake back end the console points at, a session, answers in
// the back end's envelopes (plain, secured, failed), the recorded requests,
// a navigator with its top page, and the last snack bar.
#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/pending.h"
#include "fake_backend.h"
#include "json/json.h"
#include "navigator.h"
#include "preferences_store.h"

class ConsoleFixture {
  public:
    // For initTestCase.
    void setUp();
    // For cleanupTestCase: drops idle connections before the server stops.
    void tearDown();
    // For init: no session, a fresh navigator without pages, no scripted
    // answers, no recorded requests, no snack bars.
    void reset();

    FakeBackend& backend() { return *backend_; }
    agent::PreferencesStore& store() { return *store_; }
    QString storePath() const;
    agent::Navigator& navigator() { return *navigator_; }

    // A stored token and shared key, as after a full sign-in.
    void signIn(const QString& token = QStringLiteral("token-1"), const QString& key = newKey());
    const QString& sharedKey() const { return key_; }
    bool sessionCleared() const;
    // A first page without a view model, under the pages a test opens.
    void pushFirstPage();
    // The first route of the next start of the console: the stored session
    // read back through a new store object over the same file.
    QString nextStartRoute();

    template <class ViewModel>
    ViewModel* top() {
        return qobject_cast<ViewModel*>(navigator_->topViewModel());
    }

    // Standing answers in the back end's envelopes ("path" is the full path,
    // such as "/manager/hospital/"); secured ones use the session's key.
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
    // True when no further request arrives within `ms` (for "sends nothing").
    bool staysQuiet(int ms = 300) const;

    // The request body as text; "" when there was none.
    static QString bodyOf(const RecordedRequest& request);
    static QString lastSnackBar();
    static QString newKey();  // Base64 of 32 random bytes

  private:
    QTemporaryDir directory_;
    std::unique_ptr<agent::PreferencesStore> store_;
    std::unique_ptr<FakeBackend> backend_;
    std::unique_ptr<agent::Navigator> navigator_;
    QString key_;
};

// Waits until the pending result is known.
template <typename T>
bool settles(const agent::Pending<T>& pending, int timeoutMs = 10000) {
    return QTest::qWaitFor([&pending] { return pending.isFinished(); }, timeoutMs);
}
