#include "network/secret_hash.h"

#include "agent_security/agent_security.h"
#include "global_config.h"

namespace agent {

QByteArray secretHash(const QByteArray& utf8, qint64 timestamp) {
    const QByteArray tail =
        '-' + QByteArray::number(timestamp) + GlobalConfig::signatureSuffix().toUtf8();
    QByteArray input;
    input.reserve(utf8.size() + tail.size());
    input.append(utf8).append(tail);
    return security::sha256Utf8(input);
}

bool digestsEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace agent
