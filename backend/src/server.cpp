/*
 * Runs the HTTPS server: it prepares certificates and services, installs the handlers and routes,
 * then binds and listens. Each request passes the pre-routing handler, which starts its trace,
 * then its route, and at last the logger, which writes the exchange to the request log and clears
 * the trace. Errors without a body of their own get a JSON envelope on the way. bind() must
 * succeed before run(), which blocks until stop() is called.
 */
#include "server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backend_services.h"
#include "certificates.h"
#include "envelope.h"
#include "request_trace.h"
#include "router.h"
#include "routes.h"
#include "time_text.h"

namespace agent_backend {
namespace {

// TLS 1.2 suites with forward secrecy and AEAD only; TLS 1.3 suites are all
// AEAD.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-CHACHA20-POLY1305";

// Gives false as soon as one step fails. The certificate and key are loaded before the last call,
// which checks that they belong together.
bool setUpTls(SSL_CTX& ctx, const TlsFiles& files) {
    // Stands outside the chain below because it returns the option bits, not success or failure.
    SSL_CTX_set_options(
        &ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    return SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_cipher_list(&ctx, kTls12Ciphers) == 1 &&
           SSL_CTX_use_certificate_chain_file(&ctx, files.serverCertificate.c_str()) == 1 &&
           SSL_CTX_use_PrivateKey_file(&ctx, files.serverKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
           SSL_CTX_check_private_key(&ctx) == 1;
}

// Why a bind failed: the library only reports that it did, so the same bind
// is tried once more on a plain socket to learn errno.
std::string bindFailureReason(const std::string& host, int port) {
    // AI_NUMERICSERV makes the port be read as digits, without a service name lookup.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        return "the address cannot be resolved";
    }
    // Stays as it is if no socket can be made or if this second bind succeeds, for example because
    // the port was freed meanwhile.
    std::string reason = "unknown error";
    const int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd >= 0) {
        // The same option as on the server's socket, so this bind is tried under the same
        // conditions.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
            // errno is read before close() can change it.
            reason = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
        }
        ::close(fd);
    }
    // Freed last, because the socket and bind calls above read from this list.
    freeaddrinfo(found);
    return reason;
}

}  // namespace

// The order matters: the TLS callback reads the certificate files, so they must exist first, and
// installHandlers() uses both services_ and server_.
BackendServer::BackendServer(const std::filesystem::path& dataDir, const Settings& settings,
                             const std::vector<std::string>& certificateHosts) {
    const TlsFiles tls = ensureCertificates(dataDir, certificateHosts);
    services_ = std::make_unique<BackendServices>(dataDir, settings);
    // The callback holds its own copy of the paths. When it returns false, the server is left
    // invalid, which is tested next.
    server_ =
        std::make_unique<httplib::SSLServer>([tls](SSL_CTX& ctx) { return setUpTls(ctx, tls); });
    if (!server_->is_valid()) {
        throw std::runtime_error("cannot load the server certificate " +
                                 tls.serverCertificate.string());
    }
    installHandlers();
}

BackendServer::~BackendServer() = default;

// Must run before listening starts. The logger captures this, so the object has to stay at its
// address while the server runs.
void BackendServer::installHandlers() {
    httplib::SSLServer& server = *server_;
    server.set_payload_max_length(kUploadBodyLimit);
    // The library's default adds SO_REUSEPORT, which would let a second back
    // end share a taken port instead of failing. SO_REUSEADDR alone still
    // allows a quick restart.
    server.set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});

    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Replaces the whole trace, so no user id from an earlier request is left in it. Unhandled
        // lets the normal routing go on.
        currentRequestTrace() = RequestTrace{nowMs(), {}};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Statuses the library sets itself (404, 413, 400 for a bad request line)
    // get the envelope too; routes' own error bodies stay as they are.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                     httplib::Response& response) {
        // A 304 carries no body in HTTP, so it is left empty.
        if (response.body.empty() && response.status != 304) {
            response.set_header("Cache-Control", "no-store");
            response.set_content(errorEnvelopeText(response.status), std::string(kJsonContentType));
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            // An exception's text is not sent to the client; the answer is the general 500
            // envelope.
            response.status = 500;
            response.set_content(errorEnvelopeText(500), std::string(kJsonContentType));
        });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        RequestTrace& trace = currentRequestTrace();
        const std::int64_t now = nowMs();
        // Without a recorded arrival the current time stands in, so the exchange is logged as
        // taking no time rather than as starting at zero.
        const std::int64_t arrival = trace.arrivalMs ? trace.arrivalMs : now;
        // A failed log write is reported on stderr and goes no further, since the exchange itself
        // does not depend on it.
        try {
            services_->requestLog.append(
                describeExchange(request, response, arrival, now, trace.userId));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "agent-backend: cannot log a request: %s\n", error.what());
        }
        // Cleared after logging, so that a later exchange using this trace does not inherit its
        // arrival or user.
        trace = RequestTrace{};
    });

    server.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(dumpJson(makeEnvelope(200, messages::kOk, true, "ok", nowMs())),
                             std::string(kJsonContentType));
    });

    // The router is gone when this method returns, so a handler must not keep a reference to it;
    // the services are owned by this object.
    Router router(server, *services_);
    using AddRoutes = void (*)(Router&, BackendServices&);
    for (AddRoutes add : {addAuthRoutes, addHomeRoutes, addUploadRoutes, addGeoAreaRoutes,
                          addLogcatRoutes, addHospitalRoutes}) {
        add(router, *services_);
    }
}

// Returns the port really in use. Port 0 asks the system for a free one, so the result then
// differs from the argument. Either kind of failure falls through to the throw.
int BackendServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int bound = server_->bind_to_any_port(host);
        if (bound > 0) return bound;
    } else if (server_->bind_to_port(host, port)) {
        return port;
    }
    throw ListenError("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                      bindFailureReason(host, port));
}

// Blocks the calling thread while the server accepts connections, so stop() has to come from
// elsewhere, such as another thread.
bool BackendServer::run() {
    return server_->listen_after_bind();
}

void BackendServer::stop() {
    server_->stop();
}

bool BackendServer::isRunning() const {
    return server_->is_running();
}

}  // namespace agent_backend
