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
#include <exception>
#include <memory>
#include <mutex>

#include "global_config.h"
#include "logging.h"
#include "network/connection_status.h"
#include "network/http_decoder.h"
#include "network/loggable_url.h"
#include "network/network_thread.h"
#include "network/reply_limits.h"
#include "network/retry_after.h"
#include "network/transport_activity.h"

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

// What the UI thread needs of a finished reply; the reply itself stays on
// the thread that sent it.
struct ReplyOutcome {
    QUrl url;
    int status = 0;  // 0: no HTTP status came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    ReplyCutOff cutOff;
    std::optional<HttpBody> body;  // read only where it is decoded
    std::exception_ptr bodyError;  // reading it failed
    std::optional<qint64> retryAfterSeconds;
};

// No status, or a 2xx cut short: there is no usable answer.
bool hasAnswer(const ReplyOutcome& outcome) {
    return outcome.status != 0 &&
           !(isSuccessStatus(outcome.status) && outcome.error != QNetworkReply::NoError);
}

ReplyOutcome outcomeOf(QNetworkReply* reply, const ReplyCutOff& cutOff) {
    ReplyOutcome outcome;
    outcome.url = reply->url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : 0;
    outcome.error = reply->error();
    outcome.errorString = reply->errorString();
    outcome.cutOff = cutOff;
    outcome.retryAfterSeconds =
        retryAfterSeconds(reply->rawHeader("Retry-After"), QDateTime::currentDateTimeUtc());
    if (cutOff.timedOut || cutOff.tooLarge || !hasAnswer(outcome)) return outcome;
    try {
        outcome.body = parseHttpBody(
            readResponseBody(*reply),
            isJsonMediaType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
    } catch (...) {
        outcome.bodyError = std::current_exception();
    }
    return outcome;
}

// Tells the connection status whether the back end answered at all. Only
// the UI thread's requests speak for the window.
void noteReachability(const ReplyOutcome& outcome) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) return;
    ConnectionStatus& status = ConnectionStatus::instance();
    // An answer that does not come in time is no answer, even when its
    // status line came.
    if (outcome.cutOff.timedOut) {
        status.reportUnreachable(outcome.url);
        return;
    }
    if (outcome.status != 0) {
        status.reportAnswered();
        return;
    }
    switch (outcome.error) {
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
            status.reportUnreachable(outcome.url);
            break;
        default:  // TLS refusals, cancelled requests: not a matter of reaching it
            break;
    }
}

Resp decodeOutcome(ReplyOutcome& outcome, const ResponseDecoder& decode,
                   const DecodeContext& context) {
    if (!hasAnswer(outcome))
        return HttpDecoder::decodeRequestError(HttpError{outcome.errorString, std::nullopt},
                                               context);
    if (outcome.bodyError) std::rethrow_exception(outcome.bodyError);
    HttpResponse response{outcome.status, outcome.url, std::move(*outcome.body),
                          outcome.retryAfterSeconds};
    if (isSuccessStatus(outcome.status)) return decode(response);
    return HttpDecoder::decodeRequestError(HttpError{outcome.errorString, std::move(response)},
                                           context);
}

// Settles the promise from a finished reply, on the caller's thread.
void settle(const Promise<Resp>& promise, ReplyOutcome& outcome, const ResponseDecoder& decode,
            const DecodeContext& context) {
    noteReachability(outcome);
    if (outcome.cutOff.timedOut) {
        qCCritical(lcNet).noquote() << "no answer from" << loggableUrl(outcome.url) << "within"
                                    << GlobalConfig::requestTimeoutMs() << "ms";
        promise.resolve(Resp::busy());
        return;
    }
    if (outcome.cutOff.tooLarge) {
        qCCritical(lcNet).noquote()
            << "the answer of" << loggableUrl(outcome.url) << "is larger than" << kLargestAnswer
            << "bytes and was refused";
        promise.resolve(Resp::busy());
        return;
    }
    try {
        promise.resolve(decodeOutcome(outcome, decode, context));
    } catch (...) {
        const QString message = detail::describeException(std::current_exception());
        qCCritical(lcNet).noquote()
            << "decoding" << loggableUrl(outcome.url) << "failed:" << message;
        promise.fail(message);
    }
}

// One request as it goes out: everything that may fail on the caller's
// side (an unreadable file, the TLS settings) is done before it is handed
// to the thread that sends it.
struct OutgoingRequest {
    QNetworkRequest request;
    QByteArray method;
    QByteArray body;
    QHttpMultiPart* multipart = nullptr;  // owned by the reply once sent
    UploadProgress uploadProgress;        // only where the caller's thread sends
    ReplyLimits limits;
};

using OutcomeHandler = std::function<void(std::shared_ptr<ReplyOutcome>)>;

// Sends on this thread's manager; `done` gets the outcome on this thread.
void sendHere(OutgoingRequest outgoing, OutcomeHandler done) {
    QNetworkAccessManager& network = HttpTransport::manager();
    QNetworkReply* reply = nullptr;
    if (outgoing.multipart != nullptr) {
        reply = network.sendCustomRequest(outgoing.request, outgoing.method, outgoing.multipart);
        outgoing.multipart->setParent(reply);
    } else if (outgoing.method == "GET") {
        reply = network.get(outgoing.request);
    } else {
        reply = network.sendCustomRequest(outgoing.request, outgoing.method, outgoing.body);
    }
    if (outgoing.uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, outgoing.uploadProgress);

    // An answer over the limit is cut off as soon as it says or shows its
    // size, so it is never held whole; one that takes too long is given up.
    const auto cutOff = limitReply(reply, outgoing.limits);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, cutOff, done = std::move(done)] {
                         reply->deleteLater();
                         done(std::make_shared<ReplyOutcome>(outcomeOf(reply, *cutOff)));
                     });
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
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread())
        network_thread::runAndWaitIfRunning([] { manager().clearConnectionCache(); });
}

Pending<Resp> HttpTransport::send(const HttpRequest& request, ResponseDecoder decode,
                                  DecodeContext context) {
    try {
        OutgoingRequest outgoing{
            makeNetworkRequest(request), request.method, {}, nullptr, request.uploadProgress, {}};
        std::unique_ptr<QHttpMultiPart> multipart;
        if (request.files) {
            multipart = multipartOf(*request.files);
        } else if (request.body) {
            outgoing.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            outgoing.body = QByteArray::fromStdString(dumpJson(*request.body));
        }
        const bool upload = multipart || request.uploadProgress;
        outgoing.limits = {
            GlobalConfig::requestTimeoutMs(),
            upload ? ReplyLimits::Deadline::Inactivity : ReplyLimits::Deadline::Overall,
            kLargestAnswer};
        qCDebug(lcNet).noquote() << request.method << loggableUrl(request.url);

        Promise<Resp> promise;
        QThread* caller = QThread::currentThread();
        const QCoreApplication* application = QCoreApplication::instance();
        // Other threads (tests, tools) send from their own manager. So do
        // uploads: their progress comes as the sending thread hands the body
        // over, and from the network thread megabytes went over at once, so
        // a form showed no step between 0 and 100.
        if (application == nullptr || caller != application->thread() || upload) {
            outgoing.multipart = multipart.release();
            sendHere(std::move(outgoing),
                     [promise, decode = std::move(decode), context](auto outcome) {
                         settle(promise, *outcome, decode, context);
                     });
            return promise.pending();
        }
        TransportActivity::instance().sent();
        network_thread::post([outgoing = std::move(outgoing), promise, decode = std::move(decode),
                              context]() mutable {
            sendHere(std::move(outgoing),
                     [promise, decode = std::move(decode), context](auto outcome) {
                         detail::postToUiThread([promise, decode, context, outcome] {
                             settle(promise, *outcome, decode, context);
                             TransportActivity::instance().settle();
                         });
                     });
        });
        return promise.pending();
    } catch (...) {
        return Pending<Resp>::failed(detail::describeException(std::current_exception()));
    }
}

}  // namespace agent
