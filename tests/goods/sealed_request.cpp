/*
 * Opens a sealed body step by step and gives back its plaintext only when the key order, both
 * hashes and the decryption agree; a mismatch gives none.
 */
#include "sealed_request.h"

#include "agent_security/agent_security.h"
#include "json/json.h"

using agent::Json;

std::optional<QString> openSealedRequest(const QByteArray& body, const QString& sharedKey,
                                         const QString& suffix) {
    // With exceptions off, unparsable text becomes a discarded value, which the object check turns
    // into none.
    const Json envelope = Json::parse(body.toStdString(), nullptr, false);
    if (!envelope.is_object()) return std::nullopt;
    // The keys in wire order, and nothing else.
    std::string keys;
    // Relies on agent::Json keeping keys as written; sorted, data would come first.
    for (auto it = envelope.begin(); it != envelope.end(); ++it) keys += it.key() + ",";
    if (keys != "timestamp,signature,data,signWrap,") return std::nullopt;
    // Both hashes end in this: timestamp 5 gives "-5AgS" by default.
    const QString tail =
        QLatin1Char('-') + QString::number(envelope["timestamp"].get<qint64>()) + suffix;
    const QString data = agent::toQString(envelope["data"].get<std::string>());
    if (agent::security::sha256(data + tail) !=
        agent::toQString(envelope["signWrap"].get<std::string>()))
        return std::nullopt;
    const QString plaintext = agent::security::aesDecrypt(data, sharedKey);
    if (plaintext.isEmpty()) return std::nullopt;
    if (agent::security::sha256(plaintext + tail) !=
        agent::toQString(envelope["signature"].get<std::string>()))
        return std::nullopt;
    return plaintext;
}
