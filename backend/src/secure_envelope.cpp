/*
 * Seals JSON payloads for a session and opens sealed bodies again. wrap encrypts the serialized
 * payload and hashes both the plaintext and the ciphertext with the timestamp. open rebuilds those
 * hashes from the received timestamp, so changing any one of the four fields makes the body fail.
 * The object holds only the suffix and the skew set at construction; the key and the current time
 * come from the caller on each call.
 */
#include "secure_envelope.h"

#include <stdexcept>

#include "bounded_json.h"
#include "crypto_core.h"
#include "envelope.h"

namespace agent_backend {

SecureEnvelope::SecureEnvelope(std::string signatureSuffix, std::chrono::seconds maxSkew)
    : suffix_(std::move(signatureSuffix)),
      maxSkewMs_(std::chrono::duration_cast<std::chrono::milliseconds>(maxSkew).count()) {}

// Hashes text, a dash, the decimal timestamp and the suffix in that order: "ab" at 5 gives "ab-5"
// plus the suffix. wrap and open must agree on this layout byte for byte.
std::string SecureEnvelope::hash(std::string_view text, std::int64_t timestampMs) const {
    std::string input;
    // 24 leaves room for the dash and the at most 20 characters of a 64-bit timestamp.
    input.reserve(text.size() + 24 + suffix_.size());
    input.append(text);
    input += '-';
    input += std::to_string(timestampMs);
    input += suffix_;
    return agent_crypto::sha256Hex(input);
}

SecureEnvelope::Json SecureEnvelope::wrap(const Json& payload, std::string_view sharedKeyBase64,
                                          std::int64_t nowMs) const {
    const std::string plain = dumpJson(payload);
    const std::string data = agent_crypto::aesGcmEncrypt(plain, sharedKeyBase64);
    // An empty string counts as failed encryption, so no envelope leaves without data.
    if (data.empty()) throw std::runtime_error("the session key cannot encrypt");
    Json result = Json::object();
    result["data"] = data;
    result["signature"] = hash(plain, nowMs);
    result["signWrap"] = hash(data, nowMs);
    result["timestamp"] = nowMs;
    return result;
}

SecureEnvelope::Opened SecureEnvelope::open(const Json& body, std::string_view sharedKeyBase64,
                                            std::int64_t nowMs) const {
    if (!body.is_object()) return {std::nullopt, Refusal::Malformed};
    const auto field = [&](const char* key) -> const Json* {
        const auto it = body.find(key);
        return it == body.end() ? nullptr : &*it;
    };
    const Json* timestamp = field("timestamp");
    const Json* signature = field("signature");
    const Json* data = field("data");
    const Json* signWrap = field("signWrap");
    // The get and get_ref calls below rely on these types; a missing field or a timestamp such as
    // 1.5 ends here.
    if (!timestamp || !timestamp->is_number_integer() || !signature || !signature->is_string() ||
        !data || !data->is_string() || !signWrap || !signWrap->is_string()) {
        return {std::nullopt, Refusal::Malformed};
    }
    const std::int64_t ts = timestamp->get<std::int64_t>();
    // Within the skew a repeat is refused by the router's replay cache.
    if (ts < nowMs - maxSkewMs_ || ts > nowMs + maxSkewMs_) return {std::nullopt, Refusal::Stale};
    const auto& dataText = data->get_ref<const std::string&>();
    // This hash covers the ciphertext, so altered data is refused before it is decrypted.
    if (!agent_crypto::constantTimeEquals(hash(dataText, ts),
                                          signWrap->get_ref<const std::string&>())) {
        return {std::nullopt, Refusal::BadSignature};
    }
    const std::string plain = agent_crypto::aesGcmDecrypt(dataText, sharedKeyBase64);
    if (plain.empty()) return {std::nullopt, Refusal::Undecryptable};
    // The second hash ties the decrypted text to the same timestamp.
    if (!agent_crypto::constantTimeEquals(hash(plain, ts),
                                          signature->get_ref<const std::string&>())) {
        return {std::nullopt, Refusal::BadSignature};
    }
    Json payload = parseBoundedJson(plain);
    if (payload.is_discarded()) return {std::nullopt, Refusal::Malformed};
    return {std::move(payload), Refusal::Malformed};
}

}  // namespace agent_backend
