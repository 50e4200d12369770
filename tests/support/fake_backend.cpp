#include "fake_backend.h"

#include <httplib.h>
#include <sys/socket.h>

#include <QTest>
#include <chrono>
#include <csignal>

#include "envelope.h"

namespace {

// A trickled answer: this many bytes, then a pause.
constexpr size_t kTricklePiece = 4;
constexpr int kTricklePauseMs = 200;
// An endless answer: its body, then this pause, so that the bytes a client
// takes in before it breaks off are its limit and little more.
constexpr int kEndlessPauseMs = 5;
// The server's socket takes this much of a request before the client waits
// (the kernel doubles it), so a slowly read body goes out slowly.
constexpr int kReceiveBuffer = 128 * 1024;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Holds a body's reading back to its pace, in bytes per second.
class BodyPacer {
  public:
    explicit BodyPacer(qint64 pace) : pace_(pace) {}
    void read(size_t length) {
        if (pace_ <= 0) return;
        read_ += qint64(length);
        std::this_thread::sleep_until(start_ +
                                      std::chrono::microseconds(read_ * 1'000'000 / pace_));
    }

  private:
    qint64 pace_;
    qint64 read_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

FakeBackend::FakeBackend(QString host, int port)
    : host_(std::move(host)),
      server_(std::make_unique<httplib::SSLServer>(AGENT_TEST_SERVER_CERT, AGENT_TEST_SERVER_KEY)) {
    if (!server_->is_valid()) qFatal("FakeBackend: cannot load %s", AGENT_TEST_SERVER_CERT);

    // Idle keep-alive connections hold up the server's shutdown until they time out.
    server_->set_keep_alive_timeout(1);
    server_->set_socket_options([](socket_t socket) {
        httplib::default_socket_options(socket);
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    });
    // A streamed answer writes to connections the client closed.
    std::signal(SIGPIPE, SIG_IGN);

    const httplib::Server::Handler plain =
        [this](const httplib::Request& req, httplib::Response& res) { handle(req, res, nullptr); };
    // Requests with a body come through a content reader so that multipart
    // parts keep the order they were sent in (httplib's own map sorts them).
    const httplib::Server::HandlerWithContentReader streamed =
        [this](const httplib::Request& req, httplib::Response& res,
               const httplib::ContentReader& reader) { handle(req, res, &reader); };
    const std::string any = ".*";
    server_->Get(any, plain);
    server_->Options(any, plain);
    server_->Post(any, plain).Post(any, streamed);
    server_->Put(any, plain).Put(any, streamed);
    server_->Patch(any, plain).Patch(any, streamed);
    server_->Delete(any, plain).Delete(any, streamed);

    if (port > 0)
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : 0;
    else
        port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) qFatal("FakeBackend: cannot bind a loopback port");
    // The socket already accepts connections into its backlog; waiting for the
    // loop to run only makes sure that stop() in the destructor reaches it.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

FakeBackend::~FakeBackend() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ended_.notify_all();
    server_->stop();
    thread_.join();
}

QUrl FakeBackend::baseUrl() const {
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(host_);
    base.setPort(port_);
    return base;
}

QUrl FakeBackend::url(const QString& path) const {
    QUrl full = baseUrl();
    const qsizetype query = path.indexOf(u'?');
    // Without a '?' query is -1, and left(-1) returns the whole string. For "/a?b=1" query is 2,
    // giving the path "/a" and the query "b=1".
    full.setPath(path.left(query));
    if (query >= 0) full.setQuery(path.mid(query + 1));
    return full;
}

void FakeBackend::answer(const QString& method, const QString& path, int status, QByteArray body,
                         QByteArray contentType) {
    answer(method, path, Answer{status, std::move(body), std::move(contentType), {}});
}

void FakeBackend::answer(const QString& method, const QString& path, Answer answer) {
    answerWith(method, path,
               [answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void FakeBackend::answerOnce(const QString& method, const QString& path, int status,
                             QByteArray body, QByteArray contentType) {
    answerOnce(method, path, Answer{status, std::move(body), std::move(contentType), {}});
}

void FakeBackend::answerOnce(const QString& method, const QString& path, Answer answer) {
    const std::lock_guard lock(mutex_);
    // The method is upper-cased to match the one in the request. The path must equal the request
    // path without its query, since that is what answerFor() looks up.
    once_[{method.toUpper(), path}].push_back(std::move(answer));
}

void FakeBackend::answerWith(const QString& method, const QString& path, Responder responder) {
    const std::lock_guard lock(mutex_);
    // A second standing answer for the same key replaces the first, whereas answerOnce() adds to a
    // queue.
    standing_[{method.toUpper(), path}] = std::move(responder);
}

void FakeBackend::reset() {
    {
        const std::lock_guard lock(mutex_);
        once_.clear();
        standing_.clear();
        requests_.clear();
        ++generation_;
    }
    ended_.notify_all();
    bodyPace_ = 0;
    streamedBytes_ = 0;
    brokenOffStreams_ = 0;
}

void FakeBackend::readBodiesAt(qint64 bytesPerSecond) {
    bodyPace_ = bytesPerSecond;
}

int FakeBackend::generation() const {
    const std::lock_guard lock(mutex_);
    return generation_;
}

bool FakeBackend::wait(int ms, int since) {
    std::unique_lock lock(mutex_);
    const auto over = [this, since] { return stopping_ || generation_ != since; };
    if (ms < 0)
        ended_.wait(lock, over);
    else
        ended_.wait_for(lock, std::chrono::milliseconds(ms), over);
    return !over();
}

QList<RecordedRequest> FakeBackend::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString& path) const {
    QList<RecordedRequest> matching;
    // requests() takes the lock itself and returns a copy. Locking here as well would deadlock,
    // because mutex_ is not recursive.
    for (const RecordedRequest& request : requests()) {
        if (request.path == path) matching.append(request);
    }
    return matching;
}

int FakeBackend::requestCount() const {
    const std::lock_guard lock(mutex_);
    return int(requests_.size());
}

int FakeBackend::requestCount(const QString& path) const {
    return int(requestsTo(path).size());
}

bool FakeBackend::waitForRequests(int count, int timeoutMs) const {
    // The lock is taken anew for each check and not held between checks, so the server can record
    // requests during the wait.
    return QTest::qWaitFor([this, count] { return requestCount() >= count; }, timeoutMs);
}

void FakeBackend::handle(const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader* reader) {
    RecordedRequest request;
    request.method = fromStd(req.method);
    request.path = fromStd(req.path);
    for (const auto& [key, value] : req.params) request.query.insert(fromStd(key), fromStd(value));
    for (const auto& [key, value] : req.headers) {
        QString& slot = request.headers[fromStd(key).toLower()];
        slot = slot.isEmpty() ? fromStd(value) : slot + QStringLiteral(", ") + fromStd(value);
    }
    request.contentType = fromStd(req.get_header_value("Content-Type"));

    BodyPacer pacer(bodyPace_);
    if (reader == nullptr) {
        request.body = QByteArray::fromStdString(req.body);
    } else if (req.is_multipart_form_data()) {
        (*reader)(
            [&request](const httplib::MultipartFormData& part) {
                request.parts.append(
                    {fromStd(part.name), fromStd(part.filename), fromStd(part.content_type), {}});
                return true;
            },
            [&request, &pacer](const char* data, size_t length) {
                request.parts.last().content.append(data, qsizetype(length));
                pacer.read(length);
                return true;
            });
    } else {
        (*reader)([&request, &pacer](const char* data, size_t length) {
            request.body.append(data, qsizetype(length));
            pacer.read(length);
            return true;
        });
    }

    deliver(answerFor(request), res);
}

void FakeBackend::deliver(const Answer& answer, httplib::Response& res) {
    const int since = generation();
    res.status = answer.status;
    for (auto it = answer.headers.cbegin(); it != answer.headers.cend(); ++it) {
        res.set_header(it.key().toStdString(), it.value().toStdString());
    }
    switch (answer.delivery) {
        case Delivery::Whole:
            if (answer.contentType.isEmpty())
                res.body = answer.body.toStdString();
            else
                res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
            return;
        case Delivery::Silent:
            wait(-1, since);
            return;  // to a client that is gone, or a test that is over
        case Delivery::Trickle:
        case Delivery::Endless:
            break;
    }
    const bool trickle = answer.delivery == Delivery::Trickle;
    const auto body = std::make_shared<const std::string>(
        answer.body.isEmpty() ? std::string("x") : answer.body.toStdString());
    auto endedHere = std::make_shared<std::atomic<bool>>(false);
    res.set_chunked_content_provider(
        answer.contentType.toStdString(),
        [this, body, trickle, since, endedHere, next = size_t(0)](size_t,
                                                                  httplib::DataSink& sink) mutable {
            if (!wait(next == 0 ? 0 : trickle ? kTricklePauseMs : kEndlessPauseMs, since)) {
                *endedHere = true;
                return false;
            }
            const size_t start = next % body->size();
            const size_t length =
                trickle ? std::min(kTricklePiece, body->size() - start) : body->size() - start;
            if (!sink.write(body->data() + start, length)) return false;
            streamedBytes_ += qint64(length);
            next += length;
            return true;
        },
        [this, endedHere](bool success) {
            if (!success && !*endedHere) ++brokenOffStreams_;
        });
}

Answer FakeBackend::answerFor(const RecordedRequest& request) {
    const Key key{request.method, request.path};
    Responder responder;
    {
        // Recorded before answering, so a client that has its reply also
        // finds its request recorded.
        const std::lock_guard lock(mutex_);
        requests_.append(request);
        // Used-up queues stay in the map as empty deques, hence the second check. With two queued
        // answers, the third request falls through to the standing one.
        if (auto queued = once_.find(key); queued != once_.end() && !queued->second.empty()) {
            Answer answer = std::move(queued->second.front());
            queued->second.pop_front();
            return answer;
        }
        if (auto standing = standing_.find(key); standing != standing_.end()) {
            // Copied so that it can run after the lock is released. A responder may then call
            // methods such as requests() or answerOnce() on this object without deadlocking.
            responder = standing->second;
        }
    }
    if (responder) return responder(request);
    return Answer{
        404,
        errorEnvelope(
            404, QStringLiteral("no answer scripted for %1 %2").arg(request.method, request.path)),
        "application/json",
        {}};
}
