// The request log's redaction of any body under any content type, and of
// any path. What it keeps of a body is bounded, valid UTF-8 (it is stored as
// text), and redacting JSON that is already redacted changes nothing.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "features/logcat/redaction.h"

namespace {

using agent_backend::kStoredContentLimit;
using Json = nlohmann::ordered_json;

constexpr std::string_view kContentTypes[] = {"application/json", "", "text/plain",
                                              "application/json; charset=utf-8",
                                              "multipart/form-data; boundary=x"};

bool isUtf8(const std::string& text) {
    try {
        (void)Json(text).dump(-1, ' ', false, Json::error_handler_t::strict);
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

void checkRedactingTwice(std::string_view body) {
    Json value = Json::parse(body, nullptr, false);
    if (value.is_discarded()) return;
    agent_backend::redactJson(value);
    Json again = value;
    agent_backend::redactJson(again);
    if (again != value) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view contentType = kContentTypes[data[0] % std::size(kContentTypes)];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string stored = agent_backend::storedBody(body, contentType);
    if (stored.size() > kStoredContentLimit || !isUtf8(stored)) __builtin_trap();
    if (agent_backend::storedPath(body).size() > kStoredContentLimit) __builtin_trap();
    checkRedactingTwice(body);
    return 0;
}
