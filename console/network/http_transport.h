// The request layer under both clients: sends one request over this
// thread's QNetworkAccessManager (shared, so TLS connections are reused),
// with TLS always verified against the system CAs plus the configured CA
// file, and turns the reply into a Resp with the given decoder. 2xx answers
// go to the decoder; transport failures and other statuses go to
// HttpDecoder::decodeRequestError. Whatever the decoding throws becomes the
// failure of the returned Pending. A request that has no answer by the
// configured deadline (an upload: that long without a byte going either way)
// gives the busy Resp and marks the back end unreachable; one larger than
// the configured largest answer (GlobalConfig::largestAnswerBytes) gives the
// Resp that says so.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "core/pending.h"
#include "network/http_response.h"
#include "network/resp.h"

class QNetworkAccessManager;
class QSslConfiguration;

namespace agent {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Hears how much of a request's body has gone out: bytes sent of the total.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// One multipart form-data part per file, read when the request is sent.
struct FormFiles {
    QByteArray field;
    QStringList paths;
};

struct HttpRequest {
    QByteArray method;
    QUrl url;
    HttpHeaders headers;
    std::optional<Json> body;        // sent as JSON text, keys in order
    std::optional<FormFiles> files;  // sent as multipart form-data instead
    UploadProgress uploadProgress;   // optional; on the UI thread as the body goes out
};

using ResponseDecoder = std::function<Resp(const HttpResponse&)>;

class HttpTransport {
  public:
    static Pending<Resp> send(const HttpRequest& request, ResponseDecoder decode,
                              DecodeContext context = {});

    // This thread's manager, made on first use.
    static QNetworkAccessManager& manager();

    // Verified TLS against the system CAs plus the configured CA file; also
    // used by the QML engine's picture loading.
    static QSslConfiguration sslConfiguration();
    // Sets up the TLS library and reads the CA file on a thread of its own,
    // so that the first frame does not wait for them; a request made
    // meanwhile waits for that thread's result. The caller joins the thread.
    [[nodiscard]] static std::thread loadSslConfigurationInBackground();

    // Drops this thread's cached connections. A cached connection keeps the
    // TLS configuration it was made with, so tests that change the trusted CA
    // call this, as they do before a server stops.
    static void clearConnections();
};

}  // namespace agent
