/*
 * Builds the JSON reply bodies; the success and error forms both go through envelope().
 */
#include "envelope.h"

#include <QDateTime>

QByteArray envelope(int code, const QString& message, bool success,
                    const nlohmann::ordered_json& result, qint64 timestampMs) {
    if (timestampMs < 0) timestampMs = QDateTime::currentMSecsSinceEpoch();
    nlohmann::ordered_json body;
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys on the wire.
    body["code"] = code;
    body["message"] = message.toStdString();
    body["success"] = success;
    body["timestamp"] = timestampMs;
    body["result"] = result;
    return QByteArray::fromStdString(body.dump());
}

QByteArray okEnvelope(const nlohmann::ordered_json& result, const QString& message) {
    return envelope(200, message, true, result);
}

QByteArray errorEnvelope(int code, const QString& message) {
    return envelope(code, message, false);
}
