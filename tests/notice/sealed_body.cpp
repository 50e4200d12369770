/*
 * Unseals an envelope in order: parse it, check signWrap over the encrypted data, decrypt, then
 * check signature over the plaintext. Both hashes end in the same timestamp tail, and the parsed
 * plaintext is returned only when both match.
 */
#include "sealed_body.h"

#include "agent_security/agent_security.h"

using agent::Json;

std::optional<Json> openSealedBody(const QByteArray& body, const QString& sharedKey,
                                   const QString& suffix) {
    Json envelope;
    try {
        envelope = agent::parseJson(body.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!envelope.is_object() || !envelope.contains("timestamp") || !envelope.contains("data") ||
        !envelope.contains("signature") || !envelope.contains("signWrap"))
        return std::nullopt;
    // For timestamp 1700 and suffix "AgS" the tail is "-1700AgS".
    const QString tail =
        QLatin1Char('-') + QString::number(envelope["timestamp"].get<qint64>()) + suffix;
    const QString data = agent::toQString(envelope["data"].get<std::string>());
    if (agent::security::sha256(data + tail) !=
        agent::toQString(envelope["signWrap"].get<std::string>()))
        return std::nullopt;
    const QString plaintext = agent::security::aesDecrypt(data, sharedKey);
    // An empty plaintext counts as a failed decryption, so it is rejected before its hash is
    // compared.
    if (plaintext.isEmpty() || agent::security::sha256(plaintext + tail) !=
                                   agent::toQString(envelope["signature"].get<std::string>()))
        return std::nullopt;
    return agent::parseJson(plaintext.toStdString());
}
