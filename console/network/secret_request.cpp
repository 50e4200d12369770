/*
 * Builds the envelope of a secured request in two steps: the first checks for a shared key and
 * stores the plaintext, the second hashes, encrypts and hashes again. Without a key the first step
 * leaves the data unset, which is what makes the second one throw.
 */
#include "network/secret_request.h"

#include <QDateTime>

#include "core/pending.h"
#include "core/session_store.h"
#include "core/sign_out_reason.h"
#include "logging.h"
#include "network/forced_logout.h"
#include "network/secret_hash.h"

namespace agent {

SecretRequest SecretRequest::secretAndSigned(const QString& plaintext) {
    SecretRequest request;
    // The key may be stored but not loaded yet, so one reload is tried before the session is given
    // up.
    if (!SessionStore::currentShareKey()) SessionStore::reload();
    if (!SessionStore::currentShareKey()) {
        qCCritical(lcSecurity) << "a secured request started without a shared key";
        if (SessionStore::mayEnd(SessionStore::generation()))
            noteSignOutReason(SignOutReason::KeyLost);
        forceLogout(SessionStore::generation());
        return request;
    }
    request.data = plaintext;
    return request;
}

Json SecretRequest::sign() {
    if (!data.hasValue())
        throw OperationError(QStringLiteral("no shared key: the secured request was not sent"));
    const QString plaintext = *data;
    // One timestamp goes into both hashes and the envelope, because the receiver has just this one
    // to recompute them with.
    timestamp = QDateTime::currentMSecsSinceEpoch();
    // Covers the plaintext, so it is computed before data is overwritten with the ciphertext;
    // signWrap then covers the ciphertext.
    signature = QString::fromLatin1(secretHash(plaintext.toUtf8(), *timestamp));
    const std::shared_ptr<const AesGcmCrypt> crypt = SessionStore::currentCrypt();
    data = crypt ? crypt->encryptString(plaintext) : QString();
    signWrap = QString::fromLatin1(secretHash(data->toUtf8(), *timestamp));
    return toJson();
}

Json SecretRequest::toJson() const {
    Json json = Json::object();
    json["timestamp"] = *timestamp;
    json["signature"] = toStdString(*signature);
    json["data"] = toStdString(*data);
    json["signWrap"] = toStdString(*signWrap);
    return json;
}

}  // namespace agent
