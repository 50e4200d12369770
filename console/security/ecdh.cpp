/*
 * Holds one native key-agreement handle for the whole process: createSecret fills it, sharedKey
 * uses it and releaseInstance gives it back, so createSecret has to run before sharedKey.
 */
#include "security/ecdh.h"

#include <QByteArray>

#include "agent_security/agent_security.h"
#include "agent_security/agent_security_bindings.h"

namespace agent {
namespace {

// Zero means that no instance is current.
std::uint64_t currentHandle = 0;
constexpr qsizetype kSharedKeyBytes = 32;

}  // namespace

QString ECDH::createSecret() {
    currentHandle = security::instance();
    return security::exportPubKey(currentHandle);
}

QString ECDH::sharedKey(const QString& peerKey) {
    const QString encoded = security::sharedKey(currentHandle, peerKey);
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Bytes past the 32nd are dropped, while a shorter secret is refused.
    if (!decoded || decoded.decoded.size() < kSharedKeyBytes)
        throw SecurityError(QStringLiteral("the agreed secret is not usable as a key"));
    return QString::fromLatin1(decoded.decoded.left(kSharedKeyBytes).toBase64());
}

void ECDH::releaseInstance() {
    if (currentHandle == 0) return;
    const std::uint64_t handle = currentHandle;
    // Cleared before the call, so a release that throws is not repeated on the same handle.
    currentHandle = 0;
    security::releaseInstance(handle);
}

std::uint64_t ECDH::instanceHandle() {
    return currentHandle;
}

}  // namespace agent
