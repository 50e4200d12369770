#include "network/secret_validation.h"

#include <cstdint>

#include "agent_security/agent_security.h"
#include "core/huge_pages.h"
#include "core/session_store.h"
#include "core/sign_out_reason.h"
#include "logging.h"
#include "network/forced_logout.h"
#include "network/secret_hash.h"

namespace agent {
namespace {

// The payload as JSON; a payload that is not JSON at all is a bare text.
LazyJson payloadValue(const QByteArray& plaintext) {
    if (auto document = FastJsonDocument::parseBuffer(plaintext))
        return LazyJson(std::move(document));
    const std::string_view text(plaintext.constData(), static_cast<std::size_t>(plaintext.size()));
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

// The decrypted text is hashed and parsed where it lies.
static_assert(security::kDecryptedTextRoom >= kHashTailRoom);
static_assert(std::size_t(security::kDecryptedTextRoom) >= FastJsonDocument::kReadAhead);

// The conversion reads a number through a double: a whole number within
// 2^53 reads the same either way, any other goes the conversion's way.
// Numbers that do not fit a 64-bit integer parse as unsigned or floating.
constexpr std::int64_t kExactInDouble = std::int64_t(1) << 53;

}  // namespace

SealedFields sealedFieldsOf(const LazyJson& lazyResult) {
    const JsonView result = lazyResult.view();
    if (!result.present())
        return sealedFieldsOf(*jsonConvert().asT<SecretRespondEntity>(*lazyResult));
    JsonView data, signature, signWrap, timestamp;
    result.forEachMember([&](std::string_view key, JsonView value) {
        if (key == "data")
            data = value;
        else if (key == "signature")
            signature = value;
        else if (key == "signWrap")
            signWrap = value;
        else if (key == "timestamp")
            timestamp = value;
    });
    const auto isText = [](JsonView value) {
        return value.present() && value.kind() == JsonView::Kind::String;
    };
    const bool plainTimestamp =
        timestamp.present() && timestamp.kind() == JsonView::Kind::Integer &&
        timestamp.integer() >= -kExactInDouble && timestamp.integer() <= kExactInDouble;
    if (!isText(data) || !isText(signature) || !isText(signWrap) || !plainTimestamp)
        return sealedFieldsOf(*jsonConvert().asT<SecretRespondEntity>(*lazyResult));
    const auto bytesOf = [](std::string_view text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    SealedFields fields;
    fields.data =
        QByteArray::fromRawData(data.string().data(), static_cast<qsizetype>(data.string().size()));
    fields.signature = bytesOf(signature.string());
    fields.signWrap = bytesOf(signWrap.string());
    fields.timestamp = timestamp.integer();
    return fields;
}

SealedFields sealedFieldsOf(const SecretRespondEntity& envelope) {
    SealedFields fields;
    // data is Base64, so Latin-1 is its exact (and much cheaper) byte form; a
    // character outside Latin-1 becomes '?', which no Base64 decoder takes.
    fields.data = envelope.data->toLatin1();
    fields.signature = envelope.signature->toUtf8();
    fields.signWrap = envelope.signWrap->toUtf8();
    fields.timestamp = *envelope.timestamp;
    return fields;
}

LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                      const PayloadDecryptor& decrypt) {
    // Every field is read first: an envelope lacking one is an error, not a
    // failed check.
    return validateSign(sealedFieldsOf(envelope), kind, decrypt);
}

LazyJson validateSign(const SealedFields& sealed, ResultKind kind,
                      const PayloadDecryptor& decrypt) {
    QByteArray plaintext;
    {
        // One copy of data, with room for the hash's tail, serves the hash
        // and then, as it was, the decryption.
        QByteArray data = largeByteBuffer(sealed.data.size() + kHashTailRoom);
        data.append(sealed.data);
        if (!digestsEqual(secretHashInPlace(data, sealed.timestamp), sealed.signWrap))
            return std::nullopt;
        plaintext = decrypt(data);
    }
    if (plaintext.isEmpty()) return std::nullopt;
    if (!digestsEqual(secretHashInPlace(plaintext, sealed.timestamp), sealed.signature))
        return std::nullopt;

    LazyJson value = payloadValue(plaintext);
    if (!isKindOrNull(value, kind))
        throw DecodeError(std::string("the decrypted result is not ") + resultKindName(kind));
    return value;
}

LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                      SessionStore::Generation sentIn) {
    return validateSign(sealedFieldsOf(envelope), kind, sentIn);
}

LazyJson validateSign(const SealedFields& sealed, ResultKind kind,
                      SessionStore::Generation sentIn) {
    if (!SessionStore::currentShareKey()) SessionStore::reload();
    if (!SessionStore::currentShareKey()) {
        qCCritical(lcSecurity) << "a secured result arrived without a shared key";
        if (SessionStore::mayEnd(sentIn)) noteSignOutReason(SignOutReason::KeyLost);
        forceLogout(sentIn);
        return std::nullopt;
    }
    // Read now, not when the request started: a logout in between makes the
    // result fail instead of using a stale key.
    const std::shared_ptr<const AesGcmCrypt> crypt = SessionStore::currentCrypt();
    return validateSign(sealed, kind, [&crypt](const QByteArray& data) {
        return crypt ? crypt->decryptUtf8(data) : QByteArray();
    });
}

}  // namespace agent
