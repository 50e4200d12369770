#include <algorithm>

#include "core/huge_pages.h"
#include "json/fast_json.h"
#include "network/http_response.h"

namespace agent {

QByteArray readResponseBody(QIODevice& reply) {
    const qint64 available = reply.bytesAvailable();
    QByteArray bytes = largeByteBuffer(static_cast<qsizetype>(available) +
                                       qsizetype(FastJsonDocument::kReadAhead));
    bytes.resize(static_cast<qsizetype>(available));
    const qint64 read = reply.read(bytes.data(), available);
    bytes.resize(static_cast<qsizetype>(std::max<qint64>(read, 0)));
    // A device that finds more than it said it had appends the rest.
    if (reply.bytesAvailable() > 0) bytes.append(reply.readAll());
    return bytes;
}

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
