/*
 * Reads members out of a parsed request body and refuses bad ones with ApiError 400. The shared
 * lookup finds the value, the readers check its JSON type, and the stricter readers then check
 * content or range. A missing member or a wrong type is refused by key name; a value that is not
 * allowed gets the route's own message, except an id, which is refused by key throughout.
 */
#include "http/request_fields.h"

#include "http/api_error.h"
#include "http/messages.h"

namespace agent_backend {
namespace {

constexpr std::size_t kMaxIdBytes = 128;

[[noreturn]] void refuseField(const char* key) {
    throw ApiError(400, std::string(messages::kBadParameter) + "：" + key);
}

// The result points into `body`, which must outlive it. A member that is JSON null counts as
// present here and fails the caller's type check instead.
const Json& member(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end()) refuseField(key);
    return *it;
}

}  // namespace

bool isBlank(std::string_view text) {
    constexpr std::string_view kIdeographicSpace = "\u3000";
    while (!text.empty()) {
        // U+3000 takes three bytes in UTF-8, so it is matched and removed as a whole.
        if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        } else if (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')) {
            text.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

std::string requireText(const Json& body, const char* key) {
    const Json& value = member(body, key);
    if (!value.is_string()) refuseField(key);
    return value.get<std::string>();
}

// For "a中", the four bytes 61 E4 B8 AD, the result is 2: B8 and AD continue a character.
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;  // not a continuation byte
    return count;
}

void refuseLongerThan(std::string_view text, std::size_t maxChars, std::string_view messageIfLong) {
    if (characterCount(text) > maxChars) throw ApiError(400, messageIfLong);
}

std::string requireFilledText(const Json& body, const char* key, std::string_view messageIfBlank) {
    std::string text = requireText(body, key);
    if (isBlank(text)) throw ApiError(400, messageIfBlank);
    return text;
}

bool requireFlag(const Json& body, const char* key) {
    const Json& value = member(body, key);
    if (!value.is_boolean()) refuseField(key);
    return value.get<bool>();
}

std::string requireId(const Json& body, const char* key) {
    std::string id = requireText(body, key);
    if (id.empty() || id.size() > kMaxIdBytes) refuseField(key);
    // The cast keeps the bytes of non-ASCII characters, 0x80 and up, from looking negative and so
    // below 0x20 where char is signed.
    for (const char c : id) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) refuseField(key);
    }
    return id;
}

std::int64_t requireWholeNumber(const Json& body, const char* key, std::int64_t min,
                                std::int64_t max, std::string_view messageIfOutOfRange) {
    const Json& value = member(body, key);
    if (!value.is_number()) refuseField(key);
    // The JSON reader keeps 2e4 and 200.5 as floating point, and a number
    // beyond 64 bits too: none is a whole count the console sends.
    if (value.is_number_float()) throw ApiError(400, messageIfOutOfRange);
    // The reader stores numbers without a minus sign as unsigned. The bounds are converted only
    // once known not to be negative: a `min` of -1 cast to unsigned would become huge and refuse
    // everything.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (max < 0 || number > static_cast<std::uint64_t>(max) ||
            (min > 0 && number < static_cast<std::uint64_t>(min))) {
            throw ApiError(400, messageIfOutOfRange);
        }
        return static_cast<std::int64_t>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) throw ApiError(400, messageIfOutOfRange);
    return number;
}

std::int64_t requireFee(const Json& body, const char* key, std::string_view messageIfOutOfRange) {
    return requireWholeNumber(body, key, 1, kMaxFee, messageIfOutOfRange);
}

int requirePercent(const Json& body, const char* key, std::string_view messageIfOutOfRange) {
    return static_cast<int>(requireWholeNumber(body, key, 1, 100, messageIfOutOfRange));
}

}  // namespace agent_backend
