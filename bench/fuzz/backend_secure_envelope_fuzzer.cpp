// The back end's opening of secured request bodies.
//
// Any JSON body is opened or refused, never more. A plaintext sealed as the
// console seals it, with a timestamp inside the allowed skew, opens to its
// JSON value (or is refused as malformed when it is not JSON); the same
// envelope with one field altered is always refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "crypto_core.h"
#include "http/bounded_json.h"
#include "security/secure_envelope.h"

namespace {

using agent_backend::SecureEnvelope;
using Json = SecureEnvelope::Json;
using Refusal = SecureEnvelope::Refusal;

// The same key seals and opens in this target, so a refusal never comes from a key mismatch.
constexpr std::string_view kKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
// A fixed clock instead of the real one, so a saved input gives the same verdict whenever it is
// replayed.
constexpr std::int64_t kNowMs = 1'700'000'000'000;
constexpr std::chrono::seconds kSkew{300};

const SecureEnvelope& envelope() {
    static const SecureEnvelope instance("AgS", kSkew);
    return instance;
}

// ConsumeEnum draws from zero up to kMaxValue, so kMaxValue must stay equal to the last
// enumerator; a mode added after it would never be drawn.
enum class Mode { Raw, Seal, Tamper, kMaxValue = Tamper };
enum class Altered { Data, Signature, SignWrap, Timestamp, kMaxValue = Timestamp };

// The signature covers the plaintext and signWrap covers the encrypted text, both bound to the
// timestamp. That is why data has to be filled in before signWrap is computed from it.
Json seal(const std::string& plain, std::int64_t timestamp) {
    Json body = Json::object();
    body["timestamp"] = timestamp;
    body["signature"] = envelope().hash(plain, timestamp);
    body["data"] = agent_crypto::aesGcmEncrypt(plain, kKey);
    body["signWrap"] = envelope().hash(body["data"].get<std::string>(), timestamp);
    return body;
}

// The flip must not be zero, or the text stays the same and the tamper check traps on a valid
// envelope. The position wraps: at = 10 in a text of 4 changes index 2. An empty text becomes "A",
// which also avoids a modulo by zero.
void alter(Json& text, std::uint32_t at, std::uint8_t flip) {
    std::string changed = text.get<std::string>();
    if (changed.empty()) {
        changed = "A";
    } else {
        changed[at % changed.size()] = static_cast<char>(changed[at % changed.size()] ^ flip);
    }
    text = changed;
}

void checkRaw(FuzzedDataProvider& input) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which is dropped
    // before open sees it.
    const Json body = Json::parse(input.ConsumeRemainingBytesAsString(), nullptr, false);
    if (body.is_discarded()) return;
    (void)envelope().open(body, kKey, kNowMs);
}

void checkSealed(FuzzedDataProvider& input, bool tamper) {
    const std::int64_t skewMs = kSkew.count() * 1000;
    const std::int64_t timestamp = kNowMs + input.ConsumeIntegralInRange(-skewMs, skewMs);
    const auto altered = input.ConsumeEnum<Altered>();
    const auto at = input.ConsumeIntegral<std::uint32_t>();
    const auto flip = input.ConsumeIntegralInRange<std::uint8_t>(1, 0xff);
    const std::string plain = input.ConsumeRemainingBytesAsString();
    Json body = seal(plain, timestamp);
    if (body["data"].get_ref<const std::string&>().empty()) __builtin_trap();  // the key is good
    if (tamper) {
        switch (altered) {
            case Altered::Data:
                alter(body["data"], at, flip);
                break;
            case Altered::Signature:
                alter(body["signature"], at, flip);
                break;
            case Altered::SignWrap:
                alter(body["signWrap"], at, flip);
                break;
            case Altered::Timestamp:
                body["timestamp"] = timestamp + (flip % 2 == 0 ? 1 : -1) * std::int64_t(flip);
                break;
        }
    }
    const SecureEnvelope::Opened opened = envelope().open(body, kKey, kNowMs);
    if (tamper) {
        if (opened.payload) __builtin_trap();
        return;
    }
    // What opens is exactly one JSON value: the parser alone would stop at a
    // NUL and take what came before it.
    const Json expected =
        plain.find('\0') == std::string::npos &&
                !agent_backend::nestsDeeperThan(plain, agent_backend::kMaxJsonDepth)
            ? Json::parse(plain, nullptr, false)
            : Json(Json::value_t::discarded);
    if (expected.is_discarded()) {
        // The empty plaintext reads as a decryption failure instead.
        if (opened.payload || (!plain.empty() && opened.refusal != Refusal::Malformed))
            __builtin_trap();
    } else if (!opened.payload || *opened.payload != expected) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeEnum<Mode>()) {
        case Mode::Raw:
            checkRaw(input);
            break;
        case Mode::Seal:
            checkSealed(input, false);
            break;
        case Mode::Tamper:
            checkSealed(input, true);
            break;
    }
    return 0;
}
