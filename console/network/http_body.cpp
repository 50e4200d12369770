#include "json/fast_json.h"
#include "network/http_response.h"

namespace agent {

HttpBody parseHttpBody(const QByteArray& bytes, bool isJson) {
    HttpBody body;
    if (bytes.isEmpty()) return body;
    if (!isJson) {
        body.kind = HttpBody::Kind::Text;
        body.text = QString::fromUtf8(bytes);
        return body;
    }
    body.kind = HttpBody::Kind::Json;
    // The fast parser reads a large secured envelope (one long text) many
    // times faster; whatever it refuses, parseJson judges.
    if (auto document = FastJsonDocument::parseBuffer(bytes)) {
        body.json = LazyJson(std::move(document));
        return body;
    }
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    try {
        body.json = parseJson(text);
    } catch (const DecodeError&) {
        // The parser's message quotes the body, which may hold a token.
        if (Json::accept(text)) throw;  // too deeply nested: says only that
        throw DecodeError("the response body is not valid JSON");
    }
    return body;
}

}  // namespace agent
