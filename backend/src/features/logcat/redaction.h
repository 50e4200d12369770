// What the request log may keep. Secrets never reach the database: passwords
// (any key containing "password"), tokens, secrets (newSecret), the pairing
// challenge and proof, activation ids and secured payloads are replaced by
// "[redacted]"; bodies are cut to a bounded size; uploads are summarised.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

inline constexpr std::size_t kStoredContentLimit = 4096;
inline constexpr std::string_view kRedacted = "[redacted]";
// JSON bodies up to this size are parsed and redacted; larger ones are summarised.
inline constexpr std::size_t kLargestParsedBody = 256 * 1024;

// Redacts secret values in place, at any depth up to kMaxJsonDepth
// (bounded_json.h); anything nested deeper is replaced whole.
void redactJson(nlohmann::ordered_json& value);

// A body as the log keeps it: redacted JSON text for JSON bodies up to
// 256 KB, a short summary for anything else (never its bytes), cut to
// kStoredContentLimit.
std::string storedBody(std::string_view body, std::string_view contentType);

// What storedBody keeps of an answer whose result is a sealed one (its
// envelope text is `answerBytes` long), built without reading that text.
// None when storedBody would only summarise an answer of that size.
std::optional<std::string> storedSealedAnswer(int code, std::string_view message,
                                              std::int64_t sealedTimestampMs,
                                              std::int64_t timestampMs, std::size_t answerBytes);

// The path with capability parts (the activation id) redacted.
std::string storedPath(std::string_view path);

// "sha256:" and the first 12 hexadecimal digits of the token's hash: enough to
// correlate requests of one session, useless for signing in.
std::string tokenFingerprint(std::string_view token);

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence, marking
// the cut with "…".
std::string truncateUtf8(std::string text, std::size_t limit);

}  // namespace agent_backend
