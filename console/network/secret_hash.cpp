#include "network/secret_hash.h"

#include "agent_security/agent_security.h"
#include "global_config.h"

namespace agent {

QString secretHash(const QString& text, qint64 timestamp) {
    return security::sha256(text + QLatin1Char('-') + QString::number(timestamp) +
                            GlobalConfig::signatureSuffix());
}

bool digestsEqual(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<char16_t>(a[i].unicode() ^ b[i].unicode());
    return difference == 0;
}

}  // namespace agent
