/*
 * Builds the JSON envelope for answers and turns it into text. errorEnvelopeText chains the other
 * functions: it fills an empty message from the status, wraps it with a null result and the
 * current time, and serialises it.
 */
#include "envelope.h"

#include "messages.h"
#include "time_text.h"

namespace agent_backend {

Json makeEnvelope(int code, std::string_view message, bool success, Json result,
                  std::int64_t timestampMs) {
    Json body = Json::object();
    body["code"] = code;
    body["message"] = std::string(message);
    body["success"] = success;
    body["timestamp"] = timestampMs;
    body["result"] = std::move(result);
    return body;
}

std::string dumpJson(const Json& value) {
    // Invalid UTF-8 is replaced instead of throwing; the indent of -1 keeps the text on one line.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string errorEnvelopeText(int httpStatus, std::string_view message) {
    if (message.empty()) message = messageForStatus(httpStatus);
    return dumpJson(makeEnvelope(httpStatus, message, false, nullptr, nowMs()));
}

std::string_view messageForStatus(int httpStatus) {
    switch (httpStatus) {
        case 400:
            return messages::kBadJson;
        case 401:
            return messages::kNotSignedIn;
        case 404:
            return messages::kNotFound;
        case 405:
            return messages::kMethodNotAllowed;
        case 413:
            return messages::kTooLarge;
        case 414:
            return messages::kUriTooLong;
        default:
            // For example, 503 gives kBusy and 409 gives kRequestFailed.
            return httpStatus >= 500 ? messages::kBusy : messages::kRequestFailed;
    }
}

}  // namespace agent_backend
