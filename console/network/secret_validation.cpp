#include "network/secret_validation.h"

#include "logging.h"
#include "network/forced_logout.h"
#include "network/secret_hash.h"
#include "route_config.h"

namespace agent {
namespace {

// The payload as JSON; a payload that is not JSON at all is a bare text.
Json payloadValue(const QString& plaintext) {
    const std::string text = toStdString(plaintext);
    try {
        return parseJson(text);
    } catch (const DecodeError&) {
        // Valid JSON that parseJson refused (too deeply nested) stays an error.
        if (Json::accept(text)) throw;
    }
    // The parser's message quotes the payload, so only its size is logged.
    qCCritical(lcSecurity).noquote() << "FormatException decrypt: the payload is not JSON ("
                                     << plaintext.size() << "characters)";
    return Json(text);
}

}  // namespace

std::optional<Json> validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                                 const PayloadDecryptor& decrypt) {
    const QString& data = *envelope.data;
    const QString& signature = *envelope.signature;
    const QString& signWrap = *envelope.signWrap;
    const qint64 timestamp = *envelope.timestamp;

    if (!digestsEqual(secretHash(data, timestamp), signWrap)) return std::nullopt;
    const QString plaintext = decrypt(data);
    if (plaintext.isEmpty()) return std::nullopt;
    if (!digestsEqual(secretHash(plaintext, timestamp), signature)) return std::nullopt;

    Json value = payloadValue(plaintext);
    if (!isKindOrNull(value, kind))
        throw DecodeError(std::string("the decrypted result is not ") + resultKindName(kind));
    return value;
}

std::optional<Json> validateSign(const SecretRespondEntity& envelope, ResultKind kind) {
    if (!RouteConfig::currentShareKey()) RouteConfig::reload();
    if (!RouteConfig::currentShareKey()) {
        qCCritical(lcSecurity) << "a secured result arrived without a shared key";
        forceLogout();
        return std::nullopt;
    }
    // Read now, not when the request started: a logout in between makes the
    // result fail instead of using a stale key.
    const std::shared_ptr<const AesGcmCrypt> crypt = RouteConfig::currentCrypt();
    return validateSign(envelope, kind, [&crypt](const QString& data) {
        return crypt ? crypt->decryptString(data) : QString();
    });
}

}  // namespace agent
