#include "network/request_secret.h"

#include "logging.h"
#include "network/secret_request.h"

namespace agent {

Json RequestSecret::secret(const Json& body) {
    SecretRequest request = SecretRequest::secretAndSigned(toQString(dumpJson(body)));
    Json envelope = request.sign();
    // Timestamp, hashes and ciphertext only: no plaintext, no key.
    qCInfo(lcSecurity).noquote() << "request:secret:" + toQString(dumpJson(envelope));
    return envelope;
}

}  // namespace agent
