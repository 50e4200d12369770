#include "http/server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "http/backend_services.h"
#include "http/connection_gate.h"
#include "http/connection_watchdog.h"
#include "http/envelope.h"
#include "http/messages.h"
#include "http/request_trace.h"
#include "http/router.h"
#include "http/routes.h"
#include "security/certificates.h"
#include "support/settings.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// TLS 1.2 suites with forward secrecy and AEAD only; TLS 1.3 suites are all
// AEAD.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-CHACHA20-POLY1305";

bool setUpTls(SSL_CTX& ctx, const TlsFiles& files) {
    SSL_CTX_set_options(
        &ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    return SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_cipher_list(&ctx, kTls12Ciphers) == 1 &&
           SSL_CTX_use_certificate_chain_file(&ctx, files.serverCertificate.c_str()) == 1 &&
           SSL_CTX_use_PrivateKey_file(&ctx, files.serverKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
           SSL_CTX_check_private_key(&ctx) == 1;
}

// Worker threads: each answers one request at a time, so the consoles'
// parallel requests, picture loads and a few slow uploads must all fit.
// Waiting connections hold none (see ConnectionGate).
constexpr std::size_t kWorkerThreads = 32;
// Requests one connection may carry: a new TLS handshake per request would
// cost more than most requests.
constexpr std::size_t kRequestsPerConnection = 1000;
// Bound on each single read or write; the watchdog bounds the whole request.
constexpr auto kReadWriteTimeout = std::chrono::seconds(10);

// Reads and drops a refused request's body (up to the body limit), so that
// closing the connection does not reset it under the client before the
// client has read the refusal. Nothing of it is kept or inflated.
void discardBody(const httplib::Request& request, std::size_t bodyLimit) {
    const auto length = request.get_header_value<std::uint64_t>("Content-Length");
    httplib::Stream* stream = ConnectionGate::servedStream();
    if (!stream || length == 0 || length > bodyLimit) return;
    char buffer[16 * 1024];
    for (std::uint64_t remaining = length; remaining > 0;) {
        const auto read = stream->read(
            buffer, static_cast<std::size_t>(std::min<std::uint64_t>(remaining, sizeof buffer)));
        if (read <= 0) return;
        remaining -= static_cast<std::uint64_t>(read);
    }
}

// Runs each accepted connection's task on the accepting thread: the task
// only hands the socket to the gate.
class HandOverAtOnce : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

GateLimits gateLimits(const Settings& settings) {
    GateLimits limits;
    limits.connectionsPerAddress = static_cast<std::size_t>(settings.connectionsPerAddress);
    limits.connections = static_cast<std::size_t>(settings.maxConnections);
    // A request head never gets longer than the whole request may take.
    limits.headTimeout = std::chrono::seconds(
        std::min(settings.requestHeadTimeoutSeconds, settings.requestTimeoutSeconds));
    limits.idleTimeout = std::chrono::seconds(settings.connectionIdleSeconds);
    limits.requestTimeout = std::chrono::seconds(settings.requestTimeoutSeconds);
    limits.largeBodiesAtOnce = static_cast<std::size_t>(settings.largeBodiesAtOnce);
    limits.requestsPerConnection = kRequestsPerConnection;
    limits.workers = kWorkerThreads;
    limits.readWriteTimeout = kReadWriteTimeout;
    return limits;
}

bool refuse(const httplib::Request& request, httplib::Response& response, int status,
            std::string_view message, std::size_t bodyLimit) {
    discardBody(request, bodyLimit);
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    // The body was not read as a body, so the connection cannot carry
    // another request.
    response.set_header("Connection", "close");
    response.set_content(errorEnvelopeText(status, message), std::string(kJsonContentType));
    return true;
}

// Bodies whose size on the wire says nothing of what they become are refused
// before the library reads them: compressed ones (a 1 MB gzip body inflates
// to 1 GB; the console never compresses) and chunked ones, which carry no
// length to check against the limit.
bool refusedBeforeReading(const httplib::Request& request, httplib::Response& response,
                          std::size_t bodyLimit) {
    const std::string encoding = request.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
        return refuse(request, response, 415, messages::kCompressedBody, bodyLimit);
    }
    if (request.has_header("Transfer-Encoding")) {
        return refuse(request, response, 411, messages::kLengthRequired, bodyLimit);
    }
    return false;
}

// Why a bind failed: the library only reports that it did, so the same bind
// is tried once more on a plain socket to learn errno.
std::string bindFailureReason(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        return "the address cannot be resolved";
    }
    std::string reason = "unknown error";
    const int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd >= 0) {
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
            reason = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return reason;
}

}  // namespace

// The HTTP library's server with its connections kept by a ConnectionGate:
// its accepting thread hands every socket over at once, and its request
// handling runs on the gate's workers once a request head is in.
class GatedServer final : public httplib::SSLServer {
  public:
    GatedServer(const std::function<bool(SSL_CTX&)>& setUpContext, const GateLimits& limits)
        : httplib::SSLServer(setUpContext) {
        new_task_queue = [] { return new HandOverAtOnce; };
        if (SSL_CTX* context = ssl_context()) {
            gate_ = std::make_unique<ConnectionGate>(
                *context, limits, [this](httplib::Stream& stream, const SSL* tls, bool last) {
                    bool closedByPeer = false;
                    const bool answered =
                        process_request(stream, last, closedByPeer,
                                        [tls](httplib::Request& request) { request.ssl = tls; });
                    return answered && !closedByPeer && !last;
                });
        }
    }
    // The gate's workers use the handlers: they end first.
    ~GatedServer() override { gate_.reset(); }

    void stopGate() {
        if (gate_) gate_->stop();
    }

    // The library listens with a backlog of 5: a burst of peers connecting
    // at once would overflow it, and a dropped connection attempt is only
    // tried again after a second. Listening again on the bound socket
    // only widens the queue.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

  private:
    // Called by the accepting thread through HandOverAtOnce.
    bool process_and_close_socket(socket_t socket) override {
        if (gate_) {
            gate_->adopt(socket);
        } else {
            ::close(socket);
        }
        return true;
    }

    std::unique_ptr<ConnectionGate> gate_;
};

BackendServer::BackendServer(const std::filesystem::path& dataDir, const Settings& settings,
                             const std::vector<std::string>& certificateHosts) {
    const TlsFiles tls = ensureCertificates(dataDir, certificateHosts);
    services_ = std::make_unique<BackendServices>(dataDir, settings);
    watchdog_ =
        std::make_unique<ConnectionWatchdog>(std::chrono::seconds(settings.requestTimeoutSeconds),
                                             std::chrono::seconds(settings.connectionIdleSeconds));
    server_ = std::make_unique<GatedServer>(
        [tls, watchdog = watchdog_.get()](SSL_CTX& ctx) {
            if (!setUpTls(ctx, tls)) return false;
            watchdog->watch(ctx);
            return true;
        },
        gateLimits(settings));
    if (!server_->is_valid()) {
        throw std::runtime_error("cannot load the server certificate " +
                                 tls.serverCertificate.string());
    }
    installHandlers();
}

BackendServer::~BackendServer() = default;

void BackendServer::installHandlers() {
    httplib::SSLServer& server = *server_;
    const std::size_t bodyLimit = std::max(kJsonBodyLimit, uploadBodyLimit(services_->settings));
    server.set_payload_max_length(bodyLimit);
    server.set_read_timeout(kReadWriteTimeout);
    server.set_write_timeout(kReadWriteTimeout);
    server.set_keep_alive_max_count(kRequestsPerConnection);
    server.set_keep_alive_timeout(services_->settings.connectionIdleSeconds);
    // Without it a small answer waits for the client's delayed ACK (about
    // 40 ms) whenever it follows another write on the connection.
    server.set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which would let a second back
    // end share a taken port instead of failing. SO_REUSEADDR alone still
    // allows a quick restart.
    server.set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});

    server.set_pre_routing_handler(
        [this, bodyLimit](const httplib::Request& request, httplib::Response& response) {
            watchdog_->requestStarted(request.ssl);
            currentRequestTrace() = RequestTrace{nowMs(), {}, std::nullopt, 0};
            return refusedBeforeReading(request, response, bodyLimit)
                       ? httplib::Server::HandlerResponse::Handled
                       : httplib::Server::HandlerResponse::Unhandled;
        });
    // Statuses the library sets itself (404, 413, 400 for a bad request line)
    // get the envelope too; routes' own error bodies stay as they are.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                     httplib::Response& response) {
        if (response.body.empty() && response.status != 304) {
            response.set_header("Cache-Control", "no-store");
            response.set_content(errorEnvelopeText(response.status), std::string(kJsonContentType));
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
            response.status = 500;
            response.set_content(errorEnvelopeText(500), std::string(kJsonContentType));
        });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        watchdog_->answered(request.ssl);
        RequestTrace& trace = currentRequestTrace();
        const std::int64_t now = nowMs();
        const std::int64_t arrival = trace.arrivalMs ? trace.arrivalMs : now;
        try {
            // A stored answer describes the body the route wrote; an error
            // handler may have written another since.
            std::optional<std::string> storedAnswer;
            if (trace.storedAnswer && trace.storedAnswerFor == response.body.size()) {
                storedAnswer = std::move(trace.storedAnswer);
            }
            services_->requestLog.append(captureExchange(request, response, arrival, now,
                                                         trace.userId, std::move(storedAnswer)));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "agent-backend: cannot log a request: %s\n", error.what());
        }
        trace = RequestTrace{};
    });

    server.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(dumpJson(makeEnvelope(200, messages::kOk, true, "ok", nowMs())),
                             std::string(kJsonContentType));
    });

    Router router(server, *services_);
    using AddRoutes = void (*)(Router&, BackendServices&);
    for (AddRoutes add :
         {addAuthRoutes, addHomeRoutes, addUploadRoutes, addGeoAreaRoutes, addLogcatRoutes,
          addHospitalRoutes, addGoodsRoutes, addNoticeRoutes, addOrderRoutes}) {
        add(router, *services_);
    }
}

int BackendServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int bound = server_->bind_to_any_port(host);
        if (bound > 0) {
            server_->widenBacklog();
            return bound;
        }
    } else if (server_->bind_to_port(host, port)) {
        server_->widenBacklog();
        return port;
    }
    throw ListenError("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                      bindFailureReason(host, port));
}

bool BackendServer::run() {
    return server_->listen_after_bind();
}

void BackendServer::stop() {
    server_->stop();
    server_->stopGate();
    // Kept-alive connections would otherwise hold their workers, and so the
    // stop, for the whole idle time-out; requests being answered finish.
    watchdog_->endIdleConnections();
}

bool BackendServer::isRunning() const {
    return server_->is_running();
}

}  // namespace agent_backend
