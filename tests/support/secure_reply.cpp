/*
 * Builds a secured result from one JSON text, which is both encrypted and hashed, and wraps it as
 * a successful reply body.
 */
#include "secure_reply.h"

#include <QDateTime>

#include "agent_security/agent_security.h"
#include "envelope.h"

using agent::Json;

Json securedResult(const Json& payload, const QString& sharedKey, qint64 timestampMs,
                   const QString& suffix) {
    if (timestampMs < 0) timestampMs = QDateTime::currentMSecsSinceEpoch();
    const QString plaintext = agent::toQString(agent::dumpJson(payload));
    // Both hashes end in this tail: timestamp 1700000000000 with suffix AgS gives
    // "-1700000000000AgS". The timestamp field below carries the same number, so a reader can
    // recompute them.
    const QString tail = QLatin1Char('-') + QString::number(timestampMs) + suffix;
    const QString data = agent::security::aesEncrypt(plaintext, sharedKey);
    Json result = Json::object();
    result["data"] = agent::toStdString(data);
    result["signature"] = agent::toStdString(agent::security::sha256(plaintext + tail));
    result["signWrap"] = agent::toStdString(agent::security::sha256(data + tail));
    result["timestamp"] = timestampMs;
    return result;
}

QByteArray securedOkBody(const Json& payload, const QString& sharedKey, const QString& message) {
    return okEnvelope(securedResult(payload, sharedKey), message);
}
