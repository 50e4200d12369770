// Secured replies for fake back ends: the "result" of an operation answered
// in the secure envelope, built the way the back end builds it (data =
// AES-GCM of the JSON text with the shared key, signature and signWrap =
// SHA-256 over text, "-", the timestamp and the signature suffix). Uses the
// console's security library, so only tests linking console_core can use it.
#pragma once

#include <QByteArray>
#include <QString>

#include "json/json.h"

// The secured "result" carrying `payload` (timestampMs < 0: now).
agent::Json securedResult(const agent::Json& payload, const QString& sharedKey,
                          qint64 timestampMs = -1, const QString& suffix = QStringLiteral("AgS"));

// A whole successful body: okEnvelope around securedResult.
QByteArray securedOkBody(const agent::Json& payload, const QString& sharedKey,
                         const QString& message = QStringLiteral("success"));
