// The secure envelope, server side. Both directions sign with
// sha256Hex(text + "-" + timestamp + suffix) and encrypt with the session's
// shared key (AES-GCM text):
//   answer result: {"data", "signature", "signWrap", "timestamp"}
//   request body:  {"timestamp", "signature", "data", "signWrap"}
// where signature covers the plaintext JSON and signWrap the "data" text.
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

class SecureEnvelope {
  public:
    using Json = nlohmann::ordered_json;

    enum class Refusal {
        Malformed,      // not an object with the four keys of the right types
        Stale,          // timestamp further from now than the allowed skew
        BadSignature,   // signWrap or signature does not match
        Undecryptable,  // data does not decrypt with the key
    };

    struct Opened {
        std::optional<Json> payload;
        Refusal refusal = Refusal::Malformed;  // meaningful when payload is none
    };

    // A sealed result's parts. Base64 and hexadecimal texts need no JSON
    // escaping, so the answer's text is written around them without a copy.
    struct Sealed {
        std::string data;
        std::string signature;
        std::string signWrap;
        std::int64_t timestamp = 0;

        // {"data","signature","signWrap","timestamp"} as JSON text.
        std::string text() const;
    };

    SecureEnvelope(std::string signatureSuffix, std::chrono::seconds maxSkew);

    std::string hash(std::string_view text, std::int64_t timestampMs) const;

    // Throws std::runtime_error when the key is unusable (no secret escapes).
    Sealed seal(const Json& payload, std::string_view sharedKeyBase64, std::int64_t nowMs) const;
    // The sealed result as a JSON value.
    Json wrap(const Json& payload, std::string_view sharedKeyBase64, std::int64_t nowMs) const;

    // Verifies and decrypts a secured request body. A plaintext that is not
    // JSON counts as Malformed.
    Opened open(const Json& body, std::string_view sharedKeyBase64, std::int64_t nowMs) const;

    // How far a timestamp may be from now.
    std::int64_t maxSkewMs() const { return maxSkewMs_; }

  private:
    std::string suffix_;
    std::int64_t maxSkewMs_;
};

}  // namespace agent_backend
