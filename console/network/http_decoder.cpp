#include "network/http_decoder.h"

#include <limits>
#include <string>

#include "core/session_store.h"
#include "core/sign_out_reason.h"
#include "entity/secret_respond_entity.h"
#include "json/json_convert.h"
#include "logging.h"
#include "network/forced_logout.h"
#include "network/loggable_url.h"
#include "network/retry_after.h"
#include "network/secret_validation.h"

namespace agent {
namespace {

// A status of 0 or below counts as 500, so an exchange without a real status never passes as a
// success.
int statusOrServerError(const HttpResponse& response) {
    return response.status > 0 ? response.status : 500;
}

void logResponse(const char* what, const HttpResponse& response) {
    const HttpBody& body = response.body;
    const char* kind = body.kind == HttpBody::Kind::None   ? "none"
                       : body.kind == HttpBody::Kind::Json ? "JSON"
                                                           : "text";
    qCDebug(lcNet).noquote() << what << loggableUrl(response.url) << "status" << response.status
                             << "body:" << kind;
}

const Json& objectBody(const HttpBody& body) {
    if (body.kind == HttpBody::Kind::Text)
        throw DecodeError("the response body is not JSON (" + std::to_string(body.text.size()) +
                          " characters of text)");
    if (body.kind == HttpBody::Kind::None) throw DecodeError("the response has no body");
    if (!body.json->is_object()) throw DecodeError("the response body is not a JSON object");
    return *body.json;
}

// An object body split into its other members, as a JSON value, and its
// result. A fast-parsed body's result stays in the fast form: a list or a
// secured text of tens of megabytes is read where it lies, never copied
// into a JSON value.
struct BodyParts {
    Json envelope = Json::object();
    LazyJson result;  // none when absent
};

// Reads a fast-parsed object through its view and other bodies through objectBody. A fast-parsed
// body that is no object, such as a bare list, also falls through to objectBody, which throws.
BodyParts partsOf(const HttpBody& body) {
    BodyParts parts;
    const JsonView root = body.kind == HttpBody::Kind::Json ? body.json.view() : JsonView();
    if (root.present() && root.kind() == JsonView::Kind::Object) {
        JsonView result;
        // A repeated key counts with its last value, as in the parsed JSON value.
        root.forEachMember([&](std::string_view key, JsonView value) {
            if (key == "result")
                result = value;
            else
                parts.envelope[std::string(key)] = value.toJson();
        });
        // The view points into the parsed document, so the document is handed over with it.
        if (result.present()) parts.result = LazyJson(body.json.document(), result);
        return parts;
    }
    for (const auto& [key, value] : objectBody(body).items()) {
        if (key == "result")
            parts.result = value;
        else
            parts.envelope[key] = value;
    }
    return parts;
}

const Json& member(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end()) throw DecodeError(std::string("the response lacks \"") + key + "\"");
    return *found;
}

[[noreturn]] void throwWrongType(const char* key, const char* expected) {
    throw DecodeError(std::string("the response's \"") + key + "\" is not " + expected);
}

// Accepts whole numbers only: 200 passes, while 200.0 and "200" throw.
qint64 integerMember(const Json& body, const char* key) {
    const Json& value = member(body, key);
    if (!value.is_number_integer()) throwWrongType(key, "an integer");
    // Parsed non-negative numbers are held unsigned, so 9223372036854775808, one above the qint64
    // maximum, would turn negative in the conversion below; it is refused instead.
    if (value.is_number_unsigned() &&
        value.get<Json::number_unsigned_t>() >
            static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max()))
        throwWrongType(key, "a 64-bit integer");
    return value.get<qint64>();
}

// code, message, success and timestamp of the envelope; no result.
Resp envelopeOf(const Json& body) {
    Resp resp;
    resp.code = integerMember(body, "code");
    const Json& message = member(body, "message");
    if (!message.is_string()) throwWrongType("message", "a text");
    resp.message = toQString(message.get_ref<const Json::string_t&>());
    const Json& success = member(body, "success");
    if (!success.is_boolean()) throwWrongType("success", "a boolean");
    resp.success = success.get<bool>();
    resp.timestamp = integerMember(body, "timestamp");
    return resp;
}

// An absent result and a JSON null both come out as none, so callers test for one empty state. A
// value of another kind throws.
LazyJson checkedResult(LazyJson result, ResultKind kind) {
    if (!result) return std::nullopt;  // absent reads as null
    if (!isKindOrNull(result, kind))
        throw DecodeError(std::string("the result is not ") + resultKindName(kind));
    if (result.isNullValue()) return std::nullopt;
    return result;
}

}  // namespace

Resp HttpDecoder::decodeRespond(const HttpResponse& response, ResultKind kind) {
    logResponse("decodeRespond", response);
    BodyParts parts = partsOf(response.body);
    // Checked before the status: a result of the wrong kind throws even when the status alone
    // would have given the busy answer.
    LazyJson result = checkedResult(std::move(parts.result), kind);
    if (!isSuccessStatus(statusOrServerError(response))) return Resp::busy();
    Resp resp = envelopeOf(parts.envelope);
    resp.result = std::move(result);
    return resp;
}

namespace {

// A refusal for too many requests says how long to wait when it was told.
Resp withRetryWait(Resp resp, const HttpResponse& response) {
    if (response.status == 429 && response.retryAfterSeconds)
        resp.message = withWait(resp.message, *response.retryAfterSeconds);
    return resp;
}

}  // namespace

Resp HttpDecoder::decodeRequestError(const HttpError& error, const DecodeContext& context) {
    qCDebug(lcNet).noquote() << "request failed:" << error.message
                             << (error.response ? loggableUrl(error.response->url)
                                                : QStringLiteral("unknown url"));
    if (!error.response) return Resp::busy();
    const HttpResponse& response = *error.response;
    if (response.body.isNull()) return withRetryWait(Resp::busy(), response);
    // The logout of a forced sign-out leaves signing out to its chain, which
    // does it once when the logout completes, whatever the answer.
    if (!context.endsLogoutChain && SessionStore::mayEnd(context.sessionGeneration)) {
        if (response.status == 401) {
            noteSignOutReason(SignOutReason::Expired);
            SessionStore::callLogout();
        } else if (response.status == 441) {
            noteSignOutReason(SignOutReason::SignedInElsewhere);
            forceLogout(context.sessionGeneration);
        }
    }
    logResponse("error response", response);
    return withRetryWait(envelopeOf(objectBody(response.body)), response);
}

Resp HttpDecoder::decodeDecryptRespond(const HttpResponse& response, ResultKind kind,
                                       SessionStore::Generation sentIn) {
    logResponse("decodeDecryptRespond", response);
    const BodyParts parts = partsOf(response.body);
    const LazyJson& result = parts.result;
    // There is nothing to decrypt, so the plain decoder takes over, including its status check.
    if (!result || result.isNullValue()) return decodeRespond(response, kind);
    if (!isSuccessStatus(statusOrServerError(response))) return Resp::busy();
    const JsonView view = result.view();
    // A fast-parsed result is judged by its view, which avoids building a JSON value from a long
    // sealed text; without a view the JSON value itself is asked.
    if (view.present() ? view.kind() != JsonView::Kind::Object : !result->is_object())
        throw DecodeError("the secured result is not a JSON object");
    // The sealed data refers to the result's own text, which `parts` keeps.
    const SealedFields sealed = sealedFieldsOf(result);
    // The kind is checked on the decrypted payload, as the sealed result is an object whatever it
    // holds.
    LazyJson payload = validateSign(sealed, kind, sentIn);
    // No payload at all gives the busy answer, whereas a payload that is JSON null is a valid
    // answer whose result stays empty.
    if (!payload) return Resp::busy();
    Resp resp = envelopeOf(parts.envelope);
    if (!payload.isNullValue()) resp.result = std::move(payload);
    return resp;
}

}  // namespace agent
