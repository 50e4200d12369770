#include "http/connection_gate.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace agent_backend {
// Of a connection's state, hence not file-local.
namespace gate {

// ReadyForLargeBody: the head is in; a worker must read the body, too large
// to wait for here.
enum class HeadState { Incomplete, Ready, ReadyForLargeBody, TooLarge };

// What is known of the request at the start of a connection's unread bytes,
// so that bytes trickling in one by one are each looked at once.
struct HeadScan {
    std::size_t scanned = 0;  // searched for the head's end up to here
    bool complete = false;    // the head is in
    HeadState whenComplete = HeadState::Ready;
    std::size_t requestBytes = 0;  // head and body, when the body is read here
};

}  // namespace gate

namespace {

using gate::HeadScan;
using gate::HeadState;

// A head longer than this is no request of ours; the library itself allows
// 8 KB per line.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// Bodies up to this size are read here too, so that a peer trickling a small
// body holds no worker either. Larger ones (uploads) are read by the worker,
// within the request's time bound.
constexpr std::size_t kBodyReadAhead = 64 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;
// How often deadlines are checked: connections end at most this late.
constexpr auto kTick = std::chrono::milliseconds(100);
// How long a worker that has answered waits for the connection's next
// request when nothing else waits for it. A keep-alive client's next request
// mostly follows within a fraction of this; answered on the same worker, it
// skips two hand-overs through the event thread. A peer that sends nothing
// holds the worker no longer than this.
constexpr int kNextRequestWaitMs = 2;

thread_local httplib::Stream* tServedStream = nullptr;

void setNonBlocking(int socket, bool nonBlocking) {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0) return;
    ::fcntl(socket, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

bool numericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host,
                      service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return false;
    }
    ip = host;
    port = std::atoi(service);
    return true;
}

int waitFor(int socket, short events, int timeoutMs) {
    pollfd entry{socket, events, 0};
    return ::poll(&entry, 1, timeoutMs);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// What a complete head (up to its blank line) asks of the gate.
HeadState classify(std::string_view headText, HeadScan& scan) {
    const std::string head = lowerAscii(headText);
    // The worker answers these from the head alone (a refusal, or "100
    // Continue" before the body comes).
    if (head.find("\r\ntransfer-encoding:") != std::string::npos ||
        head.find("\r\nexpect:") != std::string::npos) {
        return HeadState::Ready;
    }
    const auto at = head.find("\r\ncontent-length:");
    if (at == std::string::npos) return HeadState::Ready;
    std::size_t value = at + std::strlen("\r\ncontent-length:");
    while (value < head.size() && (head[value] == ' ' || head[value] == '\t')) ++value;
    std::size_t length = 0;
    const auto [stop, error] =
        std::from_chars(head.data() + value, head.data() + head.size(), length);
    if (error != std::errc{}) return HeadState::Ready;  // the worker refuses it
    if (length > kBodyReadAhead) return HeadState::ReadyForLargeBody;
    scan.requestBytes = headText.size() + 2 + length;
    return HeadState::Incomplete;  // until the body is in as well
}

// Whether `data` starts with a whole request head, and with the whole body
// when that is small enough to wait for here.
HeadState headState(std::string_view data, HeadScan& scan) {
    if (!scan.complete) {
        const auto end = data.find("\r\n\r\n", scan.scanned >= 3 ? scan.scanned - 3 : 0);
        if (end == std::string_view::npos || end > kMaxHeadBytes) {
            scan.scanned = data.size();
            return data.size() > kMaxHeadBytes ? HeadState::TooLarge : HeadState::Incomplete;
        }
        scan.complete = true;
        scan.whenComplete = classify(data.substr(0, end + 2), scan);
    }
    if (scan.whenComplete != HeadState::Incomplete) return scan.whenComplete;
    return data.size() >= scan.requestBytes ? HeadState::Ready : HeadState::Incomplete;
}

}  // namespace

// One TLS connection: what the gate has read of it, and the stream a worker
// reads the rest of its request from and writes its answer to.
class GateConnection final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;
    // Parked: its head is in, its large body waits for a worker free to read
    // one.
    enum class Phase { Handshake, Head, Parked, Serving, Idle };

    GateConnection(int socket, SSL* tls, int readWriteTimeoutMs)
        : fd_(socket), tls_(tls), timeoutMs_(readWriteTimeoutMs) {}

    int fd() const { return fd_; }
    SSL* tls() const { return tls_; }
    std::size_t pending() const { return buffer_.size() - consumed_; }
    std::string_view pendingText() const { return std::string_view(buffer_).substr(consumed_); }

    // Reads what the peer has sent without blocking. False when the
    // connection has ended or failed.
    bool readAvailable() {
        compact();
        char chunk[kReadChunk];
        while (pending() < kMaxHeadBytes + kBodyReadAhead) {
            const int read = SSL_read(tls_, chunk, sizeof chunk);
            if (read > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(read));
                continue;
            }
            const int error = SSL_get_error(tls_, read);
            wantsWrite = error == SSL_ERROR_WANT_WRITE;
            ERR_clear_error();
            return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        }
        return true;
    }

    bool is_readable() const override {
        return pending() > 0 || SSL_pending(tls_) > 0 || waitFor(fd_, POLLIN, timeoutMs_) > 0;
    }
    bool is_writable() const override { return waitFor(fd_, POLLOUT, timeoutMs_) > 0; }

    ssize_t read(char* ptr, size_t size) override {
        if (pending() > 0) {
            const std::size_t n = std::min(size, pending());
            std::memcpy(ptr, buffer_.data() + consumed_, n);
            consumed_ += n;
            return static_cast<ssize_t>(n);
        }
        const int read = SSL_read(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
        if (read > 0) return read;
        ERR_clear_error();
        return -1;
    }

    ssize_t write(const char* ptr, size_t size) override {
        const int written = SSL_write(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
        if (written > 0) return written;
        ERR_clear_error();
        return -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remoteIp;
        port = remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = localIp;
        port = localPort;
    }
    socket_t socket() const override { return fd_; }

    Phase phase = Phase::Handshake;
    Clock::time_point deadline;
    // When it began to wait (idle, or for its request head), in the order of
    // the gate's events: many begin at one clock reading.
    std::uint64_t waitingSince = 0;
    std::size_t requests = 0;
    HeadScan scan;           // of the request waiting to be read
    bool largeBody = false;  // a worker reads its body
    bool wantsWrite = false;
    bool watchedForWrite = false;
    std::string remoteIp;
    int remotePort = 0;
    std::string localIp;
    int localPort = 0;

  private:
    void compact() {
        if (consumed_ == 0) return;
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }

    const int fd_;
    SSL* const tls_;
    const int timeoutMs_;
    std::string buffer_;
    std::size_t consumed_ = 0;
};

ConnectionGate::ConnectionGate(SSL_CTX& context, const GateLimits& limits, Serve serve)
    : context_(context), limits_(limits), serve_(std::move(serve)) {
    events_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeup_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (events_ < 0 || wakeup_ < 0) throw std::runtime_error("cannot watch connections");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeup_;
    ::epoll_ctl(events_, EPOLL_CTL_ADD, wakeup_, &event);
    eventThread_ = std::thread([this] { runEvents(); });
    for (std::size_t i = 0; i < limits_.workers; ++i) {
        workers_.emplace_back([this] { runWorker(); });
    }
}

ConnectionGate::~ConnectionGate() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (auto& worker : workers_) worker.join();
    {
        std::scoped_lock lock(mutex_);
        finished_ = true;
    }
    wake();
    eventThread_.join();
    ::close(wakeup_);
    ::close(events_);
}

httplib::Stream* ConnectionGate::servedStream() {
    return tServedStream;
}

void ConnectionGate::adopt(int socket) {
    {
        std::scoped_lock lock(mutex_);
        if (!stopping_) {
            adopted_.push_back(socket);
            socket = -1;
        }
    }
    if (socket >= 0) {
        ::close(socket);
        return;
    }
    wake();
}

void ConnectionGate::stop() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    wake();
}

void ConnectionGate::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeup_, &one, sizeof one);
}

void ConnectionGate::runEvents() {
    std::vector<epoll_event> events(64);
    for (;;) {
        const int count = ::epoll_wait(events_, events.data(), static_cast<int>(events.size()),
                                       static_cast<int>(kTick.count()));
        const auto now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wakeup_) {
                std::uint64_t value = 0;
                [[maybe_unused]] const auto read = ::read(wakeup_, &value, sizeof value);
                continue;
            }
            const auto it = connections_.find(fd);
            if (it != connections_.end() && it->second->phase != GateConnection::Phase::Serving) {
                progress(*it->second, now);
            }
        }
        std::vector<int> adopted;
        std::vector<std::pair<GateConnection*, bool>> returned;
        bool stopping = false;
        bool finished = false;
        {
            std::scoped_lock lock(mutex_);
            adopted.swap(adopted_);
            returned.swap(returned_);
            stopping = stopping_;
            finished = finished_;
        }
        for (const int socket : adopted) admit(socket, now);
        for (const auto& [connection, keep] : returned) {
            takeBack(connection, keep && !stopping, now);
        }
        if (stopping) {
            std::vector<GateConnection*> waiting;
            for (auto& [fd, connection] : connections_) {
                if (connection->phase != GateConnection::Phase::Serving)
                    waiting.push_back(connection.get());
            }
            for (GateConnection* connection : waiting) close(*connection);
        } else {
            expire(now);
        }
        if (finished) break;
    }
    while (!connections_.empty()) close(*connections_.begin()->second);
}

void ConnectionGate::admit(int socket, Clock::time_point now) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    std::string remoteIp;
    int remotePort = 0;
    std::string localIp;
    int localPort = 0;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        !numericAddress(peer, peerLength, remoteIp, remotePort) ||
        !numericAddress(local, localLength, localIp, localPort) ||
        perAddress_[remoteIp] >= limits_.connectionsPerAddress ||
        (connections_.size() >= limits_.connections && !evictLongestWaiting())) {
        if (const auto it = perAddress_.find(remoteIp); it != perAddress_.end() && !it->second) {
            perAddress_.erase(it);
        }
        ::close(socket);
        return;
    }
    SSL* tls = SSL_new(&context_);
    if (!tls || SSL_set_fd(tls, socket) != 1) {
        SSL_free(tls);
        ::close(socket);
        return;
    }
    SSL_set_accept_state(tls);
    setNonBlocking(socket, true);
    auto connection = std::make_unique<GateConnection>(
        socket, tls, static_cast<int>(limits_.readWriteTimeout.count()));
    connection->remoteIp = remoteIp;
    connection->remotePort = remotePort;
    connection->localIp = localIp;
    connection->localPort = localPort;
    connection->deadline = now + limits_.headTimeout;
    connection->waitingSince = ++waitingOrder_;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = socket;
    ::epoll_ctl(events_, EPOLL_CTL_ADD, socket, &event);
    ++perAddress_[remoteIp];
    connections_.emplace(socket, std::move(connection));
}

void ConnectionGate::progress(GateConnection& connection, Clock::time_point now) {
    if (connection.phase == GateConnection::Phase::Handshake) {
        const int result = SSL_do_handshake(connection.tls());
        if (result != 1) {
            const int error = SSL_get_error(connection.tls(), result);
            ERR_clear_error();
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                close(connection);
                return;
            }
            connection.wantsWrite = error == SSL_ERROR_WANT_WRITE;
        } else {
            connection.phase = GateConnection::Phase::Head;
        }
    }
    if (connection.phase != GateConnection::Phase::Handshake) {
        if (!connection.readAvailable()) {
            close(connection);
            return;
        }
        if (connection.phase == GateConnection::Phase::Idle && connection.pending() > 0) {
            // A next request has begun: its head must now arrive in time.
            connection.phase = GateConnection::Phase::Head;
            connection.deadline = now + limits_.headTimeout;
            connection.waitingSince = ++waitingOrder_;
        }
        if (connection.phase == GateConnection::Phase::Head) {
            switch (headState(connection.pendingText(), connection.scan)) {
                case HeadState::Ready:
                    handOver(connection);
                    return;
                case HeadState::ReadyForLargeBody:
                    handOverLargeBody(connection, now);
                    return;
                case HeadState::TooLarge:
                    close(connection);
                    return;
                case HeadState::Incomplete:
                    break;
            }
        }
    }
    if (connection.wantsWrite != connection.watchedForWrite) {
        epoll_event event{};
        event.events = EPOLLIN | (connection.wantsWrite ? EPOLLOUT : 0u);
        event.data.fd = connection.fd();
        ::epoll_ctl(events_, EPOLL_CTL_MOD, connection.fd(), &event);
        connection.watchedForWrite = connection.wantsWrite;
    }
}

void ConnectionGate::handOver(GateConnection& connection) {
    ::epoll_ctl(events_, EPOLL_CTL_DEL, connection.fd(), nullptr);
    connection.watchedForWrite = false;
    connection.phase = GateConnection::Phase::Serving;
    connection.scan = HeadScan{};
    ++connection.requests;
    // Workers block on their reads and writes, each bounded by the socket's
    // time-outs that the accepting thread set.
    setNonBlocking(connection.fd(), false);
    {
        std::scoped_lock lock(mutex_);
        ready_.push_back(&connection);
    }
    workAvailable_.notify_one();
}

void ConnectionGate::handOverLargeBody(GateConnection& connection, Clock::time_point now) {
    if (largeBodies_ < limits_.largeBodiesAtOnce) {
        ++largeBodies_;
        connection.largeBody = true;
        handOver(connection);
        return;
    }
    // Not read meanwhile: the peer's sending stalls, nothing piles up here.
    ::epoll_ctl(events_, EPOLL_CTL_DEL, connection.fd(), nullptr);
    connection.watchedForWrite = false;
    connection.phase = GateConnection::Phase::Parked;
    connection.deadline = now + limits_.requestTimeout;
    parked_.push_back(&connection);
}

void ConnectionGate::takeBack(GateConnection* connection, bool keep, Clock::time_point now) {
    if (connection->largeBody) {
        connection->largeBody = false;
        --largeBodies_;
        if (!parked_.empty()) {
            GateConnection* next = parked_.front();
            parked_.pop_front();
            ++largeBodies_;
            next->largeBody = true;
            handOver(*next);
        }
    }
    if (!keep || connection->requests >= limits_.requestsPerConnection) {
        close(*connection);
        return;
    }
    setNonBlocking(connection->fd(), true);
    connection->phase = GateConnection::Phase::Idle;
    connection->waitingSince = ++waitingOrder_;
    connection->deadline = now + limits_.idleTimeout;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = connection->fd();
    ::epoll_ctl(events_, EPOLL_CTL_ADD, connection->fd(), &event);
    // A next request may already be buffered, here or inside the TLS layer,
    // where no readiness of the socket would announce it.
    progress(*connection, now);
}

void ConnectionGate::close(GateConnection& connection) {
    const int fd = connection.fd();
    if (connection.phase == GateConnection::Phase::Parked) std::erase(parked_, &connection);
    if (connection.phase != GateConnection::Phase::Serving)
        ::epoll_ctl(events_, EPOLL_CTL_DEL, fd, nullptr);
    if (connection.phase != GateConnection::Phase::Handshake) {
        SSL_shutdown(connection.tls());  // one try, without waiting for the peer
        ERR_clear_error();
    }
    // Freed before the socket is closed: the watchdog forgets the connection
    // while its descriptor still names it.
    SSL_free(connection.tls());
    ::close(fd);
    if (const auto it = perAddress_.find(connection.remoteIp); it != perAddress_.end()) {
        if (--it->second == 0) perAddress_.erase(it);
    }
    connections_.erase(fd);
}

bool ConnectionGate::evictLongestWaiting() {
    // Idle ones first; else the one waiting longest for its head, which a
    // client that means to send a request hardly ever is.
    GateConnection* oldest = nullptr;
    const auto rank = [](const GateConnection& c) {
        return std::pair{c.phase != GateConnection::Phase::Idle, c.waitingSince};
    };
    for (auto& [fd, connection] : connections_) {
        if (connection->phase == GateConnection::Phase::Serving) continue;
        if (!oldest || rank(*connection) < rank(*oldest)) oldest = connection.get();
    }
    if (!oldest) return false;
    close(*oldest);
    return true;
}

void ConnectionGate::expire(Clock::time_point now) {
    std::vector<GateConnection*> late;
    for (auto& [fd, connection] : connections_) {
        if (connection->phase != GateConnection::Phase::Serving && connection->deadline <= now) {
            late.push_back(connection.get());
        }
    }
    for (GateConnection* connection : late) close(*connection);
}

void ConnectionGate::runWorker() {
    for (;;) {
        GateConnection* connection = nullptr;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (ready_.empty()) return;
            connection = ready_.front();
            ready_.pop_front();
            stopping = stopping_;
        }
        bool keep = false;
        if (!stopping) {
            keep = serveOne(*connection);
            while (keep && nextRequestFollows(*connection)) keep = serveOne(*connection);
        }
        {
            std::scoped_lock lock(mutex_);
            returned_.emplace_back(connection, keep);
        }
        wake();
    }
}

bool ConnectionGate::serveOne(GateConnection& connection) {
    tServedStream = &connection;
    bool keep = false;
    try {
        keep = serve_(connection, connection.tls(),
                      connection.requests >= limits_.requestsPerConnection);
    } catch (...) {
        keep = false;
    }
    tServedStream = nullptr;
    return keep;
}

bool ConnectionGate::nextRequestFollows(GateConnection& connection) {
    if (connection.largeBody || connection.requests >= limits_.requestsPerConnection) return false;
    {
        std::scoped_lock lock(mutex_);
        if (stopping_ || !ready_.empty()) return false;
    }
    if (connection.pending() == 0 && SSL_pending(connection.tls()) == 0 &&
        waitFor(connection.fd(), POLLIN, kNextRequestWaitMs) <= 0) {
        return false;
    }
    setNonBlocking(connection.fd(), true);
    const bool open = connection.readAvailable();
    setNonBlocking(connection.fd(), false);
    // Anything but a whole small request (a part of one, a large body, an
    // end) goes back to the event thread, which reads on from where this
    // left off.
    HeadScan scan = connection.scan;
    if (!open || connection.wantsWrite ||
        headState(connection.pendingText(), scan) != HeadState::Ready) {
        return false;
    }
    connection.scan = HeadScan{};
    ++connection.requests;
    return true;
}

}  // namespace agent_backend
