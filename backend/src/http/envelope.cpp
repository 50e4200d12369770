#include "http/envelope.h"

#include <charconv>
#include <cstdio>

#include "http/messages.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// The length of the well-formed UTF-8 sequence starting at `p` (RFC 3629:
// no overlong forms, surrogates or code points past U+10FFFF), 0 if none.
std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const auto within = [&](std::size_t offset, unsigned char low, unsigned char high) {
        return p + offset < end && p[offset] >= low && p[offset] <= high;
    };
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Appends the text as a JSON string the way the JSON library writes it
// (short escapes where JSON has them, other control characters as
// hexadecimal escapes, everything else as it is). False when the text is
// not valid UTF-8: the library's replacement rules then apply to the whole
// value.
bool appendString(std::string& out, std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;
    const auto flush = [&] {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    };
    out += '"';
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != '"' && c != '\\') {
            if (c < 0x80) {
                ++p;
                continue;
            }
            const std::size_t length = utf8SequenceLength(p, end);
            if (length == 0) return false;
            p += length;
            continue;
        }
        flush();
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
        }
        run = ++p;
    }
    flush();
    out += '"';
    return true;
}

template <class Integer>
void appendInteger(std::string& out, Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The compact text of the value; false when some string in it is not valid
// UTF-8 or it holds what only the library writes (binary, a discarded value).
bool appendValue(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            out += "null";
            return true;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return true;
        case Json::value_t::number_integer:
            appendInteger(out, value.get<std::int64_t>());
            return true;
        case Json::value_t::number_unsigned:
            appendInteger(out, value.get<std::uint64_t>());
            return true;
        case Json::value_t::number_float:
            // Shortest round-trip digits, as the library has them.
            out += value.dump();
            return true;
        case Json::value_t::string:
            return appendString(out, value.get_ref<const std::string&>());
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                if (!first) out += ',';
                first = false;
                if (!appendValue(out, element)) return false;
            }
            out += ']';
            return true;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                if (!appendString(out, it.key())) return false;
                out += ':';
                if (!appendValue(out, it.value())) return false;
            }
            out += '}';
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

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

std::string envelopeTextWith(int code, std::string_view message, bool success,
                             const std::function<void(std::string&)>& writeResult,
                             std::int64_t timestampMs) {
    // The head is dumped as JSON (the message may need escaping), then the
    // placeholder result is cut off and the text put in its place.
    std::string text = dumpJson(makeEnvelope(code, message, success, nullptr, timestampMs));
    static constexpr std::string_view kNullResult = "null}";
    text.resize(text.size() - kNullResult.size());
    writeResult(text);
    text += '}';
    return text;
}

std::string envelopeTextAround(int code, std::string_view message, bool success,
                               std::string_view resultText, std::int64_t timestampMs) {
    return envelopeTextWith(
        code, message, success,
        [resultText](std::string& text) {
            text.reserve(text.size() + resultText.size() + 1);
            text.append(resultText);
        },
        timestampMs);
}

std::string dumpJson(const Json& value) {
    // The library checks and escapes a byte at a time; most answers are
    // long runs of plain text, written here a run at a time.
    std::string text;
    if (appendValue(text, value)) return text;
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
            return httpStatus >= 500 ? messages::kBusy : messages::kRequestFailed;
    }
}

}  // namespace agent_backend
