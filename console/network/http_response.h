// What the transport hands to the decoders: a finished HTTP exchange, or the
// error of one (with the response when the server answered at all).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

#include "json/json.h"
#include "json/lazy_json.h"

namespace agent {

// A response body as the decoders see it: none (empty), parsed JSON (the
// content type said JSON), or text they cannot read.
struct HttpBody {
    enum class Kind { None, Json, Text };

    Kind kind = Kind::None;
    // For Kind::Json; a JSON null body stays Kind::Json. A fast-parsed body
    // becomes a JSON value only when asked for, so that a secured answer's
    // long text is read where it lies.
    LazyJson json;
    QString text;  // for Kind::Text

    bool isNull() const {
        return kind == Kind::None || (kind == Kind::Json && (!json || json.isNullValue()));
    }
};

// All of a finished reply's body, in a buffer with room past its end for the
// JSON parser's read-ahead (so that it parses the body where it lies).
QByteArray readResponseBody(QIODevice& reply);

// The body of `bytes`: none when empty, JSON when `isJson` (DecodeError for
// text that is not JSON or is nested too deeply), text otherwise.
HttpBody parseHttpBody(const QByteArray& bytes, bool isJson);

// A 2xx status: the answer goes to the decoder rather than the error path.
inline bool isSuccessStatus(int status) {
    return status >= 200 && status <= 299;
}

struct HttpResponse {
    int status = 0;  // 0: no status
    QUrl url;        // the final address of the request
    HttpBody body;
    // What a refusal's Retry-After asks to wait, in seconds.
    std::optional<qint64> retryAfterSeconds;
};

struct HttpError {
    QString message;
    std::optional<HttpResponse> response;  // none for transport failures
};

// How decoding an error behaves for the request that failed.
struct DecodeContext {
    // Set on the logout request that a forced logout sends. Its chain signs
    // out once when it completes, so a 401 or 441 answer to it neither signs
    // out again nor sends another logout.
    bool endsLogoutChain = false;
    // The session the request was sent in: a refusal of an earlier
    // session's request ends nothing (0: none known, never current).
    std::uint64_t sessionGeneration = 0;
};

}  // namespace agent
