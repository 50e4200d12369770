// The plain functions over libagent_security. Each throws SecurityError when
// the library or its function cannot be reached.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace agent::security {

std::uint64_t instance();
void releaseInstance(std::uint64_t handle);
// Handle 0 fails with "ptrAddress is nullptr" without calling the library.
QString exportPubKey(std::uint64_t handle);
QString sharedKey(std::uint64_t handle, const QString& peerKey);
QString aesEncrypt(const QString& text, const QString& key);
QString aesDecrypt(const QString& text, const QString& key);
QString sha256(const QString& text);
// The same two on UTF-8 bytes, for megabyte payloads: no round trip through
// UTF-16 on the way in or out.
QByteArray sha256Utf8(const QByteArray& utf8);
// The plaintext's buffer keeps at least this much room past its end.
inline constexpr qsizetype kDecryptedTextRoom = 64;
QByteArray aesDecryptUtf8(const QByteArray& text, const QByteArray& key);
// The storage transforms: the empty text passes through without the library.
QString transformWriteProp(const QString& value);
QString transformReadProp(const QString& stored);

// How often instances were released through this process (tests prove that
// clearing a session twice releases once).
int releasedInstanceCount();

}  // namespace agent::security
