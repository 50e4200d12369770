/*
 * Turns one call into one HTTP exchange. The four verb methods funnel into send, which notes the
 * current session, builds the request and gives the transport a decoder matched to the secure
 * mode. File uploads take a path of their own, without request options or envelope. The object
 * itself holds just the base address; everything else travels with the request.
 */
#include "network/http_client.h"

#include "network/http_decoder.h"
#include "network/join_url.h"
#include "network/request_secret.h"

namespace agent {
namespace {

// Picks how a 2xx answer is read; the transport sends refusals to decodeRequestError instead. The
// secured decoder captures the session of sending, since another may be current when the answer
// arrives.
ResponseDecoder decoderFor(ResultKind kind, Secure secure, SessionStore::Generation sentIn) {
    if (secure == Secure::None)
        return [kind](const HttpResponse& response) {
            return HttpDecoder::decodeRespond(response, kind);
        };
    return [kind, sentIn](const HttpResponse& response) {
        return HttpDecoder::decodeDecryptRespond(response, kind, sentIn);
    };
}

}  // namespace

HttpClient::HttpClient(QUrl baseUrl) : baseUrl_(std::move(baseUrl)) {}

QUrl HttpClient::urlOf(const QString& path) const {
    return joinUrl(baseUrl_, path);
}

Pending<Resp> HttpClient::get(const QString& path, ResultKind kind, Secure secure) const {
    return send("GET", path, std::nullopt, kind, secure);
}

Pending<Resp> HttpClient::post(const QString& path, std::optional<Json> body, ResultKind kind,
                               Secure secure) const {
    return send("POST", path, std::move(body), kind, secure);
}

Pending<Resp> HttpClient::put(const QString& path, std::optional<Json> body, ResultKind kind,
                              Secure secure) const {
    return send("PUT", path, std::move(body), kind, secure);
}

Pending<Resp> HttpClient::del(const QString& path, std::optional<Json> body, ResultKind kind,
                              Secure secure) const {
    return send("DELETE", path, std::move(body), kind, secure);
}

Pending<Resp> HttpClient::send(const QByteArray& method, const QString& path,
                               std::optional<Json> body, ResultKind kind, Secure secure,
                               DecodeContext context) const {
    // Before the options: a missing token signs out while they are made, and
    // the refusal of this request must not sign out a second time.
    context.sessionGeneration = SessionStore::generation();
    try {
        HttpRequest request;
        request.method = method;
        // Sealing needs a value, so an absent body is sealed as an empty object; in the other
        // modes it stays absent and the transport sets no JSON content type.
        if (secure == Secure::BodyAndResult)
            request.body = RequestSecret::secret(body ? *body : Json::object());
        else
            request.body = std::move(body);
        request.headers = requestOptions().headers;
        request.url = urlOf(path);
        return HttpTransport::send(request, decoderFor(kind, secure, context.sessionGeneration),
                                   context);
    } catch (...) {
        // A throw while sealing the body or making the options comes before the transport's own
        // catch, so it becomes a failed Pending here.
        return Pending<Resp>::failed(detail::describeException(std::current_exception()));
    }
}

Pending<Resp> HttpClient::sendFiles(const QString& path, const QByteArray& field,
                                    const QStringList& paths, ResultKind kind,
                                    UploadProgress progress) const {
    HttpRequest request;
    request.method = "POST";
    request.url = urlOf(path);
    request.files = FormFiles{field, paths};
    request.uploadProgress = std::move(progress);
    const DecodeContext context{.sessionGeneration = SessionStore::generation()};
    // The plain decoder ignores the session, but the context carries it, so a 401 to an upload can
    // still sign out.
    return HttpTransport::send(request, decoderFor(kind, Secure::None, context.sessionGeneration),
                               context);
}

}  // namespace agent
