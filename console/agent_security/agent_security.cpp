/*
 * Wraps the native library's C functions as calls on Qt strings and byte arrays. Each wrapper gets
 * its function from the shared binding, which may throw, passes NUL-terminated UTF-8 and copies
 * the returned text before giving it back. Calls that work on an instance take the handle from
 * instance(), which the caller gives back through releaseInstance().
 */
#include "agent_security/agent_security.h"

#include <cstring>

#include "agent_security/agent_security_bindings.h"
#include "agent_security/native_text.h"
#include "core/huge_pages.h"

namespace agent::security {
namespace {

AgentSecurityBindings& bindings() {
    return AgentSecurityBindings::shared();
}

void requireHandle(std::uint64_t handle) {
    if (handle == 0) throw SecurityError(QStringLiteral("ptrAddress is nullptr"));
}

int releaseCount = 0;

}  // namespace

std::uint64_t instance() {
    return bindings().instance()();
}

// The count goes up only after the native call, so a release that throws because the function is
// missing is not counted. Handle 0 is not refused here, unlike in exportPubKey() and sharedKey().
void releaseInstance(std::uint64_t handle) {
    bindings().releaseInstance()(static_cast<unsigned long>(handle));
    ++releaseCount;
}

int releasedInstanceCount() {
    return releaseCount;
}

QString exportPubKey(std::uint64_t handle) {
    requireHandle(handle);
    return fromNativeText(bindings().exportPublicKey()(static_cast<unsigned long>(handle)));
}

QString sharedKey(std::uint64_t handle, const QString& peerKey) {
    requireHandle(handle);
    auto encode = bindings().diffieHellmanEncode();
    // The named buffer keeps the pointer valid until the native call has returned.
    const QByteArray peer = toNativeText(peerKey);
    return fromNativeText(encode(static_cast<unsigned long>(handle), peer.constData()));
}

QString aesEncrypt(const QString& text, const QString& key) {
    auto encrypt = bindings().aesEncrypt();
    const QByteArray nativeText = toNativeText(text);
    const QByteArray nativeKey = toNativeText(key);
    return fromNativeText(encrypt(nativeText.constData(), nativeKey.constData()));
}

QString aesDecrypt(const QString& text, const QString& key) {
    auto decrypt = bindings().aesDecrypt();
    const QByteArray nativeText = toNativeText(text);
    const QByteArray nativeKey = toNativeText(key);
    return fromNativeText(decrypt(nativeText.constData(), nativeKey.constData()));
}

QString sha256(const QString& text) {
    auto hash = bindings().hashSha256();
    const QByteArray nativeText = toNativeText(text);
    return fromNativeText(hash(nativeText.constData()));
}

// Only a pointer is passed, so the hash covers the bytes up to the first NUL. A null result
// becomes an empty array.
QByteArray sha256Utf8(const QByteArray& utf8) {
    auto hash = bindings().hashSha256();
    return QByteArray(hash(utf8.constData()));
}

QByteArray aesDecryptUtf8(const QByteArray& text, const QByteArray& key) {
    auto decrypt = bindings().aesDecrypt();
    const char* plaintext = decrypt(text.constData(), key.constData());
    if (plaintext == nullptr) return QByteArray();
    // The copy keeps room past its end, where the hash's tail is appended
    // and the JSON parser reads ahead, so neither copies it again.
    const qsizetype size = qsizetype(std::strlen(plaintext));
    // A plaintext of 1000 bytes asks for 1064; the returned array still has size 1000.
    QByteArray copy = largeByteBuffer(size + kDecryptedTextRoom);
    copy.append(plaintext, size);
    return copy;
}

QString transformWriteProp(const QString& value) {
    // Checked before the binding is touched, so an empty value works even where the library cannot
    // be loaded.
    if (value.isEmpty()) return QString();
    auto write = bindings().localStorageWrite();
    const QByteArray nativeValue = toNativeText(value);
    return fromNativeText(write(nativeValue.constData()));
}

QString transformReadProp(const QString& stored) {
    if (stored.isEmpty()) return QString();
    auto read = bindings().localStorageRead();
    const QByteArray nativeStored = toNativeText(stored);
    return fromNativeText(read(nativeStored.constData()));
}

}  // namespace agent::security
