/*
 * Answers sign-in and pairing requests with real cryptography, so a console under test has to
 * derive the same key to get through. A login answer agrees the key, stores it with a fresh
 * challenge and sends that challenge encrypted; a pairing answer then checks the console's reply
 * against what was stored. The login has to come first, because pairing reads what the last login
 * left behind. Server threads write these strings while the test's thread may read them, so both
 * sides go through one mutex.
 */
#include "fake_sign_in.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "agent_security/agent_security.h"
#include "envelope.h"
#include "security/aes_gcm_crypt.h"

using namespace agent;

namespace {

// A body that is not a JSON object gives an empty object, so its fields read as empty strings.
QJsonObject bodyOf(const RecordedRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

}  // namespace

FakeSignIn::FakeSignIn() {
    // Made here, on the test's thread, so that the answers (on server
    // threads) only use functions the library has already bound.
    handle_ = security::instance();
    publicKey_ = security::exportPubKey(handle_);
    (void)security::sharedKey(handle_, publicKey_);
    (void)security::aesDecrypt(security::aesEncrypt(QStringLiteral("warm"), publicKey_),
                               publicKey_);
}

FakeSignIn::~FakeSignIn() {
    security::releaseInstance(handle_);
}

QString FakeSignIn::sharedKey() const {
    const std::lock_guard lock(mutex_);
    return sharedKey_;
}

QString FakeSignIn::challenge() const {
    const std::lock_guard lock(mutex_);
    return challenge_;
}

QString FakeSignIn::origin() const {
    const std::lock_guard lock(mutex_);
    return origin_;
}

void FakeSignIn::answerLogin(FakeBackend& backend, const QString& path) {
    backend.answerWith("POST", path,
                       [this](const RecordedRequest& request) { return loginAnswer(request); });
}

void FakeSignIn::answerPair(FakeBackend& backend, Pairing pairing) {
    backend.answerWith("POST", "/manager/pair", [this, pairing](const RecordedRequest& request) {
        return pairAnswer(request, pairing);
    });
}

Answer FakeSignIn::loginAnswer(const RecordedRequest& request) {
    const QString consoleKey = bodyOf(request).value("accessKey").toString();
    // Agreed the way the back end agrees it: Base64 of the first 32 bytes.
    const QByteArray agreed =
        QByteArray::fromBase64(security::sharedKey(handle_, consoleKey).toLatin1()).left(32);
    // 32 bytes become 44 Base64 characters; this text, not the raw bytes, is what is stored and
    // given to AesGcmCrypt.
    const QString key = QString::fromLatin1(agreed.toBase64());
    // Id128 gives 32 hex digits without braces or hyphens. It is new for each login, so a reply to
    // an earlier challenge no longer matches.
    const QString challenge = QUuid::createUuid().toString(QUuid::Id128);
    {
        const std::lock_guard lock(mutex_);
        sharedKey_ = key;
        challenge_ = challenge;
    }
    nlohmann::ordered_json result;
    result["token"] = token().toStdString();
    if (sendUnusedFields) {
        result["changePasswordNeeded"] = false;
        result["permission"] = "admin";
    }
    result["diff"] = AesGcmCrypt(key).encryptString(challenge).toStdString();
    result["accessKey"] = publicKey_.toStdString();
    return Answer{200, okEnvelope(result), "application/json", {}};
}

Answer FakeSignIn::pairAnswer(const RecordedRequest& request, Pairing pairing) {
    const QJsonObject body = bodyOf(request);
    const AesGcmCrypt crypt(sharedKey());
    const QString origin = crypt.decryptString(body.value("newSecret").toString());
    // The console shows that it could decrypt "diff" by sending the challenge back in plain text
    // as "origin"; its own random text came encrypted in "newSecret".
    const bool challengeMet = body.value("origin").toString() == challenge();
    {
        // sharedKey() and challenge() lock this mutex themselves, so they are called before it is
        // taken here: std::mutex is not recursive.
        const std::lock_guard lock(mutex_);
        origin_ = origin;
    }
    nlohmann::ordered_json result;
    // OtherOrigin leaves "validate" true when the challenge was met; only the text returned as
    // "origin" is then wrong.
    result["validate"] = challengeMet && pairing != Pairing::Refuse;
    result["origin"] =
        (pairing == Pairing::OtherOrigin ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                         : origin)
            .toStdString();
    return Answer{200, okEnvelope(result), "application/json", {}};
}
