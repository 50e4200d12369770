/*
 * Computes the envelope's digests and compares them; the copying form reserves room and hands over
 * to the in-place one, so both hash the same bytes.
 */
#include "network/secret_hash.h"

#include "agent_security/agent_security.h"
#include "global_config.h"

namespace agent {

QByteArray secretHash(const QByteArray& utf8, qint64 timestamp) {
    QByteArray input;
    input.reserve(utf8.size() + kHashTailRoom);
    input.append(utf8);
    return secretHashInPlace(input, timestamp);
}

QByteArray secretHashInPlace(QByteArray& utf8, qint64 timestamp) {
    const qsizetype size = utf8.size();
    // For "{}" and 1700 the hashed bytes are "{}-1700" and then the suffix.
    utf8.append('-')
        .append(QByteArray::number(timestamp))
        .append(GlobalConfig::signatureSuffix().toUtf8());
    QByteArray digest = security::sha256Utf8(utf8);
    utf8.truncate(size);
    return digest;
}

bool digestsEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Gathers the differing bits of each pair of bytes; a single mismatch leaves it nonzero.
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace agent
