// The back end's reading of request bodies: any bytes posted to a route are
// parsed as its JSON object body, and every member is read the way the
// routes read fields. Anything but exactly one JSON object is refused with
// 400; a field reader either refuses with 400 or returns a value inside its
// documented range; the parsed body can be copied and written again.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "http/api_error.h"
#include "http/envelope.h"
#include "http/request_fields.h"
#include "http/router.h"

namespace {

using agent_backend::ApiError;
using agent_backend::Json;

constexpr std::string_view kRefusal = "out of range";

// Runs one reader; a refusal must be a 400, anything else thrown escapes.
template <class Read>
void readField(Read read) {
    try {
        read();
    } catch (const ApiError& error) {
        if (error.httpStatus() != 400) __builtin_trap();
    }
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

void readAllWays(const Json& body, const char* key) {
    using namespace agent_backend;
    readField([&] { (void)requireText(body, key); });
    readField([&] {
        if (isBlank(requireFilledText(body, key, kRefusal))) __builtin_trap();
    });
    readField([&] { (void)requireFlag(body, key); });
    readField([&] {
        const std::string id = requireId(body, key);
        if (id.empty() || id.size() > 4 * 128) __builtin_trap();
        for (const char c : id) {
            if (c == '/' || isControl(static_cast<unsigned char>(c))) __builtin_trap();
        }
    });
    readField([&] {
        const std::int64_t n = requireWholeNumber(body, key, -5, 5, kRefusal);
        if (n < -5 || n > 5) __builtin_trap();
    });
    readField([&] {
        constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        (void)requireWholeNumber(body, key, kMin, kMax, kRefusal);
    });
    readField([&] {
        const std::int64_t fee = requireFee(body, key, kRefusal);
        if (fee < 1 || fee > kMaxFee) __builtin_trap();
    });
    readField([&] {
        const int percent = requirePercent(body, key, kRefusal);
        if (percent < 1 || percent > 100) __builtin_trap();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json body;
    try {
        body = agent_backend::parseJsonObject(text);
    } catch (const ApiError& error) {
        if (error.httpStatus() != 400) __builtin_trap();
        return 0;
    }
    if (!body.is_object()) __builtin_trap();
    // An accepted body is one JSON value and nothing else: JSON text never
    // holds a raw NUL, so nothing can hide behind one.
    if (text.find('\0') != std::string_view::npos) __builtin_trap();
    for (const auto& [key, value] : body.items()) readAllWays(body, key.c_str());
    readAllWays(body, "absent");
    // What the router does with a body: copy it, compare it, write it.
    const Json copy = body;
    if (copy != body) __builtin_trap();
    (void)agent_backend::dumpJson(copy);
    return 0;
}
