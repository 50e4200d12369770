// The envelope every answer travels in: {"code", "message", "success",
// "timestamp", "result"}, keys in that order.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace agent_backend {

using Json = nlohmann::ordered_json;

Json makeEnvelope(int code, std::string_view message, bool success, Json result,
                  std::int64_t timestampMs);

// The envelope's text around a result that is JSON text already (a sealed
// one), the same bytes dumpJson(makeEnvelope(...)) writes for it.
std::string envelopeTextAround(int code, std::string_view message, bool success,
                               std::string_view resultText, std::int64_t timestampMs);

// The same, with the result's text written by `writeResult` at the end of
// the envelope's head: a long result is written once, into the answer itself.
std::string envelopeTextWith(int code, std::string_view message, bool success,
                             const std::function<void(std::string&)>& writeResult,
                             std::int64_t timestampMs);

// JSON text; invalid UTF-8 (from a header, say) is replaced instead of
// throwing, so no stored or echoed value can break an answer.
std::string dumpJson(const Json& value);

// A failed envelope (result null) for an HTTP status, with the status's
// standard Chinese message unless one is given.
std::string errorEnvelopeText(int httpStatus, std::string_view message = {});

// The standard message for an error status ("请求的资源不存在" for 404, ...).
std::string_view messageForStatus(int httpStatus);

inline constexpr std::string_view kJsonContentType = "application/json; charset=utf-8";

}  // namespace agent_backend
