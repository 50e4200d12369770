// Opening a request body that the console sealed in the secure envelope, as
// the back end opens it: signWrap over the ciphertext, decryption with the
// session's key, signature over the plaintext.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The plaintext JSON text of a sealed body, or none when it does not open.
std::optional<QString> openSealedRequest(const QByteArray& body, const QString& sharedKey,
                                         const QString& suffix = QStringLiteral("AgS"));
