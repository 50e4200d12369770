#include "network/secret_validation.h"

#include "logging.h"
#include "network/forced_logout.h"
#include "network/secret_hash.h"
#include "core/session_store.h"
#include "core/sign_out_reason.h"

namespace agent {
namespace {

// The payload as JSON; a payload that is not JSON at all is a bare text.
LazyJson payloadValue(const QByteArray& plaintext) {
    const std::string_view text(plaintext.constData(), static_cast<std::size_t>(plaintext.size()));
    if (auto document = FastJsonDocument::parse(text)) return LazyJson(std::move(document));
    try {
        return parseJson(text);
    } catch (const DecodeError&) {
        // Valid JSON that parseJson refused (too deeply nested) stays an error.
        if (Json::accept(text)) throw;
    }
    // The parser's message quotes the payload, so only its size is logged.
    qCCritical(lcSecurity).noquote()
        << QStringLiteral("FormatException decrypt: the payload is not JSON (%1 bytes)")
               .arg(plaintext.size());
    return Json(std::string(text));
}

}  // namespace

LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                                 const PayloadDecryptor& decrypt) {
    // Every field is read first: an envelope lacking one is an error, not a
    // failed check.
    // data is Base64, so Latin-1 is its exact (and much cheaper) byte form; a
    // character outside Latin-1 becomes '?', which no Base64 decoder takes.
    const QByteArray data = envelope.data->toLatin1();
    const QByteArray signature = envelope.signature->toUtf8();
    const QByteArray signWrap = envelope.signWrap->toUtf8();
    const qint64 timestamp = *envelope.timestamp;

    if (!digestsEqual(secretHash(data, timestamp), signWrap)) return std::nullopt;
    const QByteArray plaintext = decrypt(data);
    if (plaintext.isEmpty()) return std::nullopt;
    if (!digestsEqual(secretHash(plaintext, timestamp), signature)) return std::nullopt;

    LazyJson value = payloadValue(plaintext);
    if (!isKindOrNull(value, kind))
        throw DecodeError(std::string("the decrypted result is not ") + resultKindName(kind));
    return value;
}

LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                                 SessionStore::Generation sentIn) {
    if (!SessionStore::currentShareKey()) SessionStore::reload();
    if (!SessionStore::currentShareKey()) {
        qCCritical(lcSecurity) << "a secured result arrived without a shared key";
        if (SessionStore::mayEnd(sentIn))
            noteSignOutReason(SignOutReason::KeyLost);
        forceLogout(sentIn);
        return std::nullopt;
    }
    // Read now, not when the request started: a logout in between makes the
    // result fail instead of using a stale key.
    const std::shared_ptr<const AesGcmCrypt> crypt = SessionStore::currentCrypt();
    return validateSign(envelope, kind, [&crypt](const QByteArray& data) {
        return crypt ? crypt->decryptUtf8(data) : QByteArray();
    });
}

}  // namespace agent
