#include "network/http_transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <memory>
#include <mutex>

#include "global_config.h"
#include "logging.h"
#include "network/connection_status.h"
#include "network/http_decoder.h"
#include "network/loggable_url.h"

namespace agent {

// The extra CA file is read once per process (again only if its setting
// changes); every request gets the same configuration.
namespace {

// The configuration for one CA file setting, made once and shared by every
// thread that asks for it.
QSslConfiguration sslConfigurationFor(const QString& caFile) {
    static std::mutex mutex;
    static std::optional<QString> loadedFile;
    static QSslConfiguration configuration;

    const std::lock_guard lock(mutex);
    if (loadedFile != caFile) {
        // The system CAs are not parsed here (some three hundred of them, a
        // tenth of a second): the default configuration has OpenSSL look up
        // the one root a chain needs in the system's hashed certificate
        // folder during the handshake. Adding the extra CA by its path keeps
        // that lookup on; setting or adding a list of certificates would
        // turn it off and trust nothing but that list.
        QSslConfiguration next = QSslConfiguration::defaultConfiguration();
        if (!caFile.isEmpty() && !next.addCaCertificates(caFile, QSsl::Pem))
            qCCritical(lcNet).noquote() << "no CA certificate could be read from" << caFile;
        next.setPeerVerifyMode(QSslSocket::VerifyPeer);
        configuration = next;
        loadedFile = caFile;
    }
    return configuration;
}

}  // namespace

QSslConfiguration HttpTransport::sslConfiguration() {
    return sslConfigurationFor(GlobalConfig::caFile());
}

std::thread HttpTransport::loadSslConfigurationInBackground() {
    // The setting is read here, on the caller's thread.
    return std::thread([caFile = GlobalConfig::caFile()] { sslConfigurationFor(caFile); });
}

namespace {

QNetworkRequest makeNetworkRequest(const HttpRequest& request) {
    QNetworkRequest networkRequest(request.url);
    networkRequest.setSslConfiguration(HttpTransport::sslConfiguration());
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirect is an answer like any other non-2xx one: following it could
    // carry the token or the sign-in body to another origin.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);
    return networkRequest;
}

// Header values are raw bytes: quotes and line breaks would end the
// parameter or the header, so they are percent-encoded as browsers do.
QByteArray quotedFileName(const QString& path) {
    QByteArray name = QFileInfo(path).fileName().toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

// Opens every file first: an unreadable path fails the operation before
// anything is sent. The bytes are read by the manager while sending.
std::unique_ptr<QHttpMultiPart> multipartOf(const FormFiles& files) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const QString& path : files.paths) {
        auto* file = new QFile(path, multipart.get());
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
            throw OperationError(QStringLiteral("cannot read the file %1").arg(path));
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"" + files.field + "\"; filename=" + quotedFileName(path));
        part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        part.setBodyDevice(file);
        multipart->append(part);
    }
    return multipart;
}

bool isJsonMediaType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type.endsWith("+json");
}

HttpBody bodyOf(QNetworkReply* reply) {
    return parseHttpBody(
        readResponseBody(*reply),
        isJsonMediaType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
}

// Tells the connection status whether the back end answered at all. Only
// the UI thread's requests speak for the window.
void noteReachability(const QNetworkReply* reply) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) return;
    ConnectionStatus& status = ConnectionStatus::instance();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        status.reportAnswered();
        return;
    }
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        status.reportUnreachable(reply->url());
        break;
    default:  // TLS refusals, cancelled requests: not a matter of reaching it
        break;
    }
}

Resp decodeReply(QNetworkReply* reply, const ResponseDecoder& decode,
                 const DecodeContext& context) {
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const bool success = status >= 200 && status <= 299;

    // No status, or a 2xx cut short: there is no usable answer.
    if (status == 0 || (success && reply->error() != QNetworkReply::NoError))
        return HttpDecoder::decodeRequestError(HttpError{reply->errorString(), std::nullopt},
                                               context);

    HttpResponse response{status, reply->url(), bodyOf(reply)};
    if (success) return decode(response);
    return HttpDecoder::decodeRequestError(HttpError{reply->errorString(), std::move(response)},
                                           context);
}

}  // namespace

QNetworkAccessManager& HttpTransport::manager() {
    thread_local QPointer<QNetworkAccessManager> current;
    if (current.isNull()) {
        current = new QNetworkAccessManager;
        QThread* thread = QThread::currentThread();
        QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr && application->thread() == thread)
            current->setParent(application);
        else
            QObject::connect(thread, &QThread::finished, current.data(), &QObject::deleteLater);
    }
    return *current;
}

void HttpTransport::clearConnections() {
    manager().clearConnectionCache();
}

Pending<Resp> HttpTransport::send(const HttpRequest& request, ResponseDecoder decode,
                                  DecodeContext context) {
    try {
        QNetworkRequest networkRequest = makeNetworkRequest(request);
        QNetworkAccessManager& network = manager();
        QNetworkReply* reply = nullptr;
        if (request.files) {
            std::unique_ptr<QHttpMultiPart> multipart = multipartOf(*request.files);
            reply = network.sendCustomRequest(networkRequest, request.method, multipart.get());
            multipart.release()->setParent(reply);
        } else if (request.body) {
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            reply = network.sendCustomRequest(networkRequest, request.method,
                                              QByteArray::fromStdString(dumpJson(*request.body)));
        } else if (request.method == "GET") {
            reply = network.get(networkRequest);
        } else {
            reply = network.sendCustomRequest(networkRequest, request.method, QByteArray());
        }
        qCDebug(lcNet).noquote() << request.method << loggableUrl(request.url);
        if (request.uploadProgress)
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply, request.uploadProgress);

        // An answer over the limit is cut off as soon as it says or shows
        // its size, so it is never held whole.
        auto tooLarge = std::make_shared<bool>(false);
        const auto checkSize = [reply, tooLarge](qint64 received, qint64 total) {
            if (*tooLarge || (received <= kLargestAnswer && total <= kLargestAnswer)) return;
            *tooLarge = true;
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
            checkSize(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });

        Promise<Resp> promise;
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, promise, decode = std::move(decode), context, tooLarge]() {
                reply->deleteLater();
                noteReachability(reply);
                if (*tooLarge) {
                    qCCritical(lcNet).noquote()
                        << "the answer of" << loggableUrl(reply->url()) << "is larger than"
                        << kLargestAnswer << "bytes and was refused";
                    promise.resolve(Resp::busy());
                    return;
                }
                try {
                    promise.resolve(decodeReply(reply, decode, context));
                } catch (...) {
                    const QString message = detail::describeException(std::current_exception());
                    qCCritical(lcNet).noquote()
                        << "decoding" << loggableUrl(reply->url()) << "failed:" << message;
                    promise.fail(message);
                }
            });
        return promise.pending();
    } catch (...) {
        return Pending<Resp>::failed(detail::describeException(std::current_exception()));
    }
}

}  // namespace agent
