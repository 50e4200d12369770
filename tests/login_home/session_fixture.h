// What the sign-in and home page tests share: a preferences store in a
// temporary file, a mounted navigator, a fake back end the console points
// at, and a fake sign-in that agrees a real key with the console.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>

#include "fake_backend.h"
#include "navigator.h"
#include "preferences_store.h"

class SessionFixture {
  public:
    // For initTestCase.
    void setUp();
    // For cleanupTestCase: drops idle connections before the server stops.
    void tearDown();
    // For init: no session, no pages, no snack bars, no scripted answers.
    void reset();

    FakeBackend& backend() { return *backend_; }
    agent::PreferencesStore& store() { return *store_; }
    QString storePath() const { return directory_.filePath(QStringLiteral("preferences.ini")); }
    agent::Navigator& navigator() { return *navigator_; }

    // A stored token and shared key, as after a full sign-in.
    void signIn(const QString& token = QStringLiteral("token-1"));
    // The stored token and key as the next start of the console reads them:
    // through a new store object over the same file.
    QString nextStartRoute();

    template <class ViewModel>
    ViewModel* top() {
        return qobject_cast<ViewModel*>(navigator_->topViewModel());
    }

  private:
    QTemporaryDir directory_;
    std::unique_ptr<agent::PreferencesStore> store_;
    std::unique_ptr<FakeBackend> backend_;
    std::unique_ptr<agent::Navigator> navigator_;
};

// The back end's side of signing in: its own key pair, the key agreed with
// the console's "accessKey", the challenge, and what the console sent back
// when it paired. Its answers run on the fake back end's threads.
class FakeSignIn {
  public:
    enum class Pairing { Accept, Refuse, OtherOrigin };

    FakeSignIn();
    ~FakeSignIn();

    // Answers "login/mgr" (or an activation) with a token and a challenge.
    void answerLogin(FakeBackend& backend, const QString& path);
    void answerPair(FakeBackend& backend, Pairing pairing);

    QString token() const { return QStringLiteral("token-of-the-session"); }
    // Whether the sign-in answer carries the fields the console does not use.
    bool sendUnusedFields = true;
    QString sharedKey() const;
    QString challenge() const;
    // The console's random text, as the back end decrypted it.
    QString origin() const;

  private:
    Answer loginAnswer(const RecordedRequest& request);
    Answer pairAnswer(const RecordedRequest& request, Pairing pairing);

    std::uint64_t handle_ = 0;
    QString publicKey_;
    mutable std::mutex mutex_;
    QString sharedKey_;
    QString challenge_;
    QString origin_;
};
