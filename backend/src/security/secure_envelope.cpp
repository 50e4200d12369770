/*
 * Seals JSON payloads into signed, encrypted envelopes and opens those it receives. seal() dumps
 * the payload once, encrypts that text and signs both the plaintext and the ciphertext with
 * hash(); text() and wrap() are two ways to present the result. open() goes the other way,
 * checking shape, time and outer signature before it decrypts, then the inner signature before it
 * parses. The object holds just the suffix and the allowed skew, so the caller passes the key and
 * the current time to each call.
 */
#include "security/secure_envelope.h"

#include <stdexcept>

#include "crypto_core.h"
#include "http/bounded_json.h"
#include "http/envelope.h"

namespace agent_backend {

SecureEnvelope::SecureEnvelope(std::string signatureSuffix, std::chrono::seconds maxSkew)
    : suffix_(std::move(signatureSuffix)),
      maxSkewMs_(std::chrono::duration_cast<std::chrono::milliseconds>(maxSkew).count()) {}

std::string SecureEnvelope::hash(std::string_view text, std::int64_t timestampMs) const {
    std::string input;
    // 24 covers the dash and the longest 64-bit number, 20 characters with its sign.
    input.reserve(text.size() + 24 + suffix_.size());
    input.append(text);
    input += '-';
    input += std::to_string(timestampMs);
    input += suffix_;
    return agent_crypto::sha256Hex(input);
}

std::string SecureEnvelope::Sealed::text() const {
    static constexpr std::string_view kData = R"({"data":")";
    static constexpr std::string_view kSignature = R"(","signature":")";
    static constexpr std::string_view kSignWrap = R"(","signWrap":")";
    // No quote after the colon: the timestamp is a JSON number, unlike the three strings before
    // it.
    static constexpr std::string_view kTimestamp = R"(","timestamp":)";
    const std::string time = std::to_string(timestamp);
    std::string out;
    out.reserve(kData.size() + data.size() + kSignature.size() + signature.size() +
                kSignWrap.size() + signWrap.size() + kTimestamp.size() + time.size() + 1);
    out.append(kData).append(data);
    out.append(kSignature).append(signature);
    out.append(kSignWrap).append(signWrap);
    out.append(kTimestamp).append(time);
    out += '}';
    return out;
}

SecureEnvelope::Sealed SecureEnvelope::seal(const Json& payload, std::string_view sharedKeyBase64,
                                            std::int64_t nowMs) const {
    // The same text is encrypted and signed. The receiver hashes what it decrypted, so the two
    // must match byte for byte.
    const std::string plain = dumpJson(payload);
    Sealed sealed;
    sealed.data = agent_crypto::aesGcmEncrypt(plain, sharedKeyBase64);
    // Encryption reports failure as an empty text, which must not be signed and sent.
    if (sealed.data.empty()) throw std::runtime_error("the session key cannot encrypt");
    sealed.signature = hash(plain, nowMs);
    sealed.signWrap = hash(sealed.data, nowMs);
    sealed.timestamp = nowMs;
    return sealed;
}

SecureEnvelope::Json SecureEnvelope::wrap(const Json& payload, std::string_view sharedKeyBase64,
                                          std::int64_t nowMs) const {
    Sealed sealed = seal(payload, sharedKeyBase64, nowMs);
    Json result = Json::object();
    result["data"] = std::move(sealed.data);
    result["signature"] = std::move(sealed.signature);
    result["signWrap"] = std::move(sealed.signWrap);
    result["timestamp"] = sealed.timestamp;
    return result;
}

SecureEnvelope::Opened SecureEnvelope::open(const Json& body, std::string_view sharedKeyBase64,
                                            std::int64_t nowMs) const {
    if (!body.is_object()) return {std::nullopt, Refusal::Malformed};
    // The body is const, where operator[] on a missing key is undefined, so a missing key is
    // turned into a null pointer.
    const auto field = [&](const char* key) -> const Json* {
        const auto it = body.find(key);
        return it == body.end() ? nullptr : &*it;
    };
    const Json* timestamp = field("timestamp");
    const Json* signature = field("signature");
    const Json* data = field("data");
    const Json* signWrap = field("signWrap");
    if (!timestamp || !timestamp->is_number_integer() || !signature || !signature->is_string() ||
        !data || !data->is_string() || !signWrap || !signWrap->is_string()) {
        return {std::nullopt, Refusal::Malformed};
    }
    // Both limits are inclusive: with a skew of 60000 ms and now at 1000000, timestamps from
    // 940000 to 1060000 pass.
    const std::int64_t ts = timestamp->get<std::int64_t>();
    // A repeat within the skew is refused by the router's sealed request ledger.
    if (ts < nowMs - maxSkewMs_ || ts > nowMs + maxSkewMs_) return {std::nullopt, Refusal::Stale};
    // get_ref throws on another type, so it relies on the type checks above.
    const auto& dataText = data->get_ref<const std::string&>();
    // Checked before decrypting, so a changed data text or timestamp is refused without using the
    // key.
    if (!agent_crypto::constantTimeEquals(hash(dataText, ts),
                                          signWrap->get_ref<const std::string&>())) {
        return {std::nullopt, Refusal::BadSignature};
    }
    const std::string plain = agent_crypto::aesGcmDecrypt(dataText, sharedKeyBase64);
    if (plain.empty()) return {std::nullopt, Refusal::Undecryptable};
    // Signed with the same timestamp as signWrap, so both signatures must belong to one sealing.
    if (!agent_crypto::constantTimeEquals(hash(plain, ts),
                                          signature->get_ref<const std::string&>())) {
        return {std::nullopt, Refusal::BadSignature};
    }
    Json payload = parseBoundedJson(plain);
    if (payload.is_discarded()) return {std::nullopt, Refusal::Malformed};
    // The payload is set here, so the refusal beside it carries no meaning.
    return {std::move(payload), Refusal::Malformed};
}

}  // namespace agent_backend
