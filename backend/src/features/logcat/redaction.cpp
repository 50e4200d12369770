#include "features/logcat/redaction.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "crypto_core.h"
#include "http/bounded_json.h"
#include "http/envelope.h"

namespace agent_backend {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isSecretKey(std::string_view key) {
    const std::string k = lower(key);
    static constexpr std::array<std::string_view, 3> kContains = {"password", "token", "secret"};
    static constexpr std::array<std::string_view, 3> kExact = {"origin", "diff", "rayid"};
    return std::any_of(kContains.begin(), kContains.end(),
                       [&](std::string_view part) { return k.find(part) != std::string::npos; }) ||
           std::find(kExact.begin(), kExact.end(), k) != kExact.end();
}

// Paths whose tail is a capability, as a prefix.
constexpr std::array<std::string_view, 1> kSecretPathPrefixes = {"/api/admin/activate/"};

}  // namespace

namespace {

void redactAt(nlohmann::ordered_json& value, std::size_t depth) {
    if (!value.is_structured()) return;
    // Deeper than any parsed outside value may be: nothing below is kept.
    if (depth >= kMaxJsonDepth) {
        value = kRedacted;
        return;
    }
    if (value.is_array()) {
        for (auto& element : value) redactAt(element, depth + 1);
        return;
    }
    // A secure envelope: its payload and the hash of its plaintext go.
    const bool secured = value.contains("signWrap");
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (isSecretKey(key) ||
            (secured && (key == "data" || key == "signature" || key == "signWrap"))) {
            it.value() = kRedacted;
        } else {
            redactAt(it.value(), depth + 1);
        }
    }
}

}  // namespace

void redactJson(nlohmann::ordered_json& value) {
    redactAt(value, 0);
}

std::string storedBody(std::string_view body, std::string_view contentType) {
    if (body.empty()) return {};
    const std::string type = lower(contentType);
    const bool looksJson = type.find("json") != std::string::npos ||
                           (type.empty() && (body.front() == '{' || body.front() == '['));
    // Parsing a large answer (a long log, a province list) only to keep its
    // first kilobytes would cost more than the request itself.
    if (looksJson && body.size() <= kLargestParsedBody) {
        auto json = parseBoundedJson(body);
        if (json.is_discarded()) {
            // Text that is not JSON, or nests too deeply to walk, cannot be
            // redacted, so none of it is kept.
            return "[malformed JSON, " + std::to_string(body.size()) + " bytes]";
        }
        redactJson(json);
        return truncateUtf8(dumpJson(json), kStoredContentLimit);
    }
    const std::string shownType = type.empty() ? "no content type" : type.substr(0, 100);
    return truncateUtf8("[" + shownType + ", " + std::to_string(body.size()) + " bytes]",
                        kStoredContentLimit);
}

std::optional<std::string> storedSealedAnswer(int code, std::string_view message,
                                              std::int64_t sealedTimestampMs,
                                              std::int64_t timestampMs, std::size_t answerBytes) {
    if (answerBytes > kLargestParsedBody) return std::nullopt;
    nlohmann::ordered_json sealed = nlohmann::ordered_json::object();
    for (const char* key : {"data", "signature", "signWrap"}) sealed[key] = kRedacted;
    sealed["timestamp"] = sealedTimestampMs;
    auto answer = makeEnvelope(code, message, true, std::move(sealed), timestampMs);
    redactJson(answer);
    return truncateUtf8(dumpJson(answer), kStoredContentLimit);
}

std::string storedPath(std::string_view path) {
    for (std::string_view prefix : kSecretPathPrefixes) {
        if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) {
            return std::string(prefix) + std::string(kRedacted);
        }
    }
    return truncateUtf8(std::string(path), kStoredContentLimit);
}

std::string tokenFingerprint(std::string_view token) {
    if (token.empty()) return {};
    return "sha256:" + agent_crypto::sha256Hex(token).substr(0, 12);
}

std::string truncateUtf8(std::string text, std::size_t limit) {
    static constexpr std::string_view kEllipsis = "…";
    if (text.size() <= limit) return text;
    std::size_t cut = limit > kEllipsis.size() ? limit - kEllipsis.size() : 0;
    // Step back over continuation bytes (10xxxxxx) to a character start.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += kEllipsis;
    return text;
}

}  // namespace agent_backend
