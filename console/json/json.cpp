/*
 * Turns JSON text into a value and back, with a limit on nesting. parseJson feeds the text to
 * nlohmann's event parser, whose events pass through DepthLimitedBuilder into the value to be
 * returned. The builder keeps a count of open containers and stops the parse when it goes too
 * high. That stop and a syntax error both reach the caller as DecodeError, and the half-built
 * value is dropped.
 */
#include "json/json.h"

#include <utility>

namespace agent {
namespace {

// Builds the value with nlohmann's own DOM builder and refuses to open a
// container beyond the limit. The parser itself is iterative, so stopping
// here is enough to keep every later recursive operation shallow.
class DepthLimitedBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The true makes nlohmann's builder throw on a syntax error; parseJson takes its error text
    // from that exception.
    explicit DepthLimitedBuilder(Json& result) : builder_(result, true) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return builder_.number_float(value, text);
    }
    bool string(string_t& value) { return builder_.string(value); }
    bool binary(binary_t& value) { return builder_.binary(value); }
    bool key(string_t& value) { return builder_.key(value); }

    bool start_object(std::size_t size) { return enter() && builder_.start_object(size); }
    bool end_object() {
        // Lowering the count here keeps siblings from adding up: [[],[]] counts 1, 2, 1, 2, 1, 0.
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t size) { return enter() && builder_.start_array(size); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        return builder_.parse_error(position, token, error);
    }

    bool tooDeep() const { return tooDeep_; }

  private:
    // Returning false ends the parse. With a limit of 64, the 64th nested container opens and the
    // 65th is refused before builder_ hears of it.
    bool enter() {
        if (++depth_ > kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

Json parseJson(std::string_view text) {
    Json result;
    DepthLimitedBuilder builder(result);
    try {
        const bool complete = Json::sax_parse(text.begin(), text.end(), &builder);
        // Tested before complete, since a depth stop also makes sax_parse return false and would
        // otherwise be reported as invalid text.
        if (builder.tooDeep()) {
            throw DecodeError("JSON nesting is deeper than " + std::to_string(kMaxJsonDepth) +
                              " levels");
        }
        if (!complete) {
            throw DecodeError("invalid JSON text");
        }
    } catch (const Json::exception& error) {
        throw DecodeError(std::string("invalid JSON text: ") + error.what());
    }
    return result;
}

std::string dumpJson(const Json& value) {
    // The false leaves non-ASCII characters as UTF-8 instead of escaping them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace agent
