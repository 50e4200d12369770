/*
 * Passes each text and the one held key on to the security library; the UTF-8 path hands over the
 * key as bytes too.
 */
#include "security/aes_gcm_crypt.h"

#include "agent_security/agent_security.h"

namespace agent {

QString AesGcmCrypt::encryptString(const QString& text) const {
    return security::aesEncrypt(text, secretKey_);
}

QString AesGcmCrypt::decryptString(const QString& text) const {
    return security::aesDecrypt(text, secretKey_);
}

QByteArray AesGcmCrypt::decryptUtf8(const QByteArray& text) const {
    return security::aesDecryptUtf8(text, secretKey_.toUtf8());
}

}  // namespace agent
