// The back end's side of signing in, for the fake back end: a real key
// agreement with the console, the challenge, and what the console sent back
// when it paired.
#pragma once

#include <QString>
#include <cstdint>
#include <mutex>

#include "fake_backend.h"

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
