// Reading the fields of a request body, with the refusals every feature's
// routes share. Each function throws ApiError 400: "参数错误：<key>" when the
// field is missing or has the wrong JSON type, and the field's own Chinese
// message (given by the route, in messages.h) when its value is not allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace agent_backend {

using Json = nlohmann::ordered_json;

// 999,999.99 yuan: far above any price the console handles, far below overflow.
inline constexpr std::int64_t kMaxFee = 99'999'999;

// True for a text of white space only, the ideographic space included.
bool isBlank(std::string_view text);

// The characters (Unicode code points) of a UTF-8 text: a Chinese character
// is one, as the console's forms count it.
std::size_t characterCount(std::string_view utf8);

// A text member, as it is (it may be empty).
std::string requireText(const Json& body, const char* key);
// Refuses `text` with `messageIfLong` when it has more than `maxChars`
// characters (Unicode code points of its UTF-8).
void refuseLongerThan(std::string_view text, std::size_t maxChars, std::string_view messageIfLong);

// A text member that is not blank.
std::string requireFilledText(const Json& body, const char* key, std::string_view messageIfBlank);
// A boolean member (an on/off switch).
bool requireFlag(const Json& body, const char* key);
// An id sent in the body: a text of 1 to 128 characters without "/" or
// control characters, as ids go into paths verbatim.
std::string requireId(const Json& body, const char* key);

// A whole JSON number from `min` to `max`. A number with a fraction or an
// exponent (200.5, 2e4) and one beyond 64 bits count as out of range.
std::int64_t requireWholeNumber(const Json& body, const char* key, std::int64_t min,
                                std::int64_t max, std::string_view messageIfOutOfRange);
// A price in hundredths of a yuan, from 0.01 to 999,999.99 yuan.
std::int64_t requireFee(const Json& body, const char* key, std::string_view messageIfOutOfRange);
// A whole percentage from 1 to 100 (the discounts).
int requirePercent(const Json& body, const char* key, std::string_view messageIfOutOfRange);

}  // namespace agent_backend
