// What both clients share: a base address fixed at creation and the building
// blocks every operation is made of. An operation is one call:
//
//   Pending<Resp> AuthedHttpClient::notices() const {
//       return get("notice/", ResultKind::List, Secure::Result);
//   }
//
// The building blocks wrap the body in the secure envelope when asked (first
// of all), add the client's request options, send, and decode the answer.
// They never throw: every fault ends the returned Pending with an error.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "core/pending.h"
#include "network/http_response.h"
#include "network/http_transport.h"
#include "network/resp.h"
#include "network/result_kind.h"

namespace agent {

// Which parts of an exchange travel in the secure envelope.
enum class Secure {
    None,           // plain body, plain result (decodeRespond)
    Result,         // plain body, secured result (decodeDecryptRespond)
    BodyAndResult,  // body wrapped by RequestSecret::secret, secured result
};

struct RequestOptions {
    HttpHeaders headers;
};

class HttpClient {
  public:
    const QUrl& baseUrl() const { return baseUrl_; }
    // The address of `path` relative to the base address.
    QUrl urlOf(const QString& path) const;

  protected:
    explicit HttpClient(QUrl baseUrl);
    ~HttpClient() = default;
    HttpClient(const HttpClient&) = default;
    HttpClient& operator=(const HttpClient&) = default;

    // The headers every request of this client carries.
    virtual RequestOptions requestOptions() const { return {}; }

    Pending<Resp> get(const QString& path, ResultKind kind = ResultKind::Any,
                      Secure secure = Secure::None) const;
    Pending<Resp> post(const QString& path, std::optional<Json> body = std::nullopt,
                       ResultKind kind = ResultKind::Any, Secure secure = Secure::None) const;
    Pending<Resp> put(const QString& path, std::optional<Json> body = std::nullopt,
                      ResultKind kind = ResultKind::Any, Secure secure = Secure::None) const;
    Pending<Resp> del(const QString& path, std::optional<Json> body = std::nullopt,
                      ResultKind kind = ResultKind::Any, Secure secure = Secure::None) const;

    // Any method; `context` tells the error decoding about the request.
    Pending<Resp> send(const QByteArray& method, const QString& path, std::optional<Json> body,
                       ResultKind kind, Secure secure, DecodeContext context = {}) const;

    // POST of local files as multipart form-data, one part per path under
    // `field`, without the request options (no Authorization header).
    // `progress` hears the bytes of the body as they go out.
    Pending<Resp> sendFiles(const QString& path, const QByteArray& field, const QStringList& paths,
                            ResultKind kind, UploadProgress progress = {}) const;

  private:
    QUrl baseUrl_;
};

}  // namespace agent
