// Opening a request body that the console sealed in the secure envelope, as
// the back end does: both signatures checked, the data decrypted with the
// shared key. For tests that look at what a secured operation really sent.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "json/json.h"

// The plaintext JSON of a sealed body; none when it is not a sealed body,
// a signature fails or the data does not decrypt.
std::optional<agent::Json> openSealedBody(const QByteArray& body, const QString& sharedKey,
                                          const QString& suffix = QStringLiteral("AgS"));
