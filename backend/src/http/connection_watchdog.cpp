#include "http/connection_watchdog.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

namespace agent_backend {
namespace {

// How often deadlines are checked: connections end at most this late.
constexpr auto kCheckInterval = std::chrono::milliseconds(200);

int watchdogIndexOfContext() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

int watchdogIndexOfConnection() {
    static const int index = SSL_get_ex_new_index(
        0, nullptr, nullptr, nullptr,
        [](void* connection, void* watchdog, CRYPTO_EX_DATA*, int, long, void*) {
            if (watchdog) {
                static_cast<ConnectionWatchdog*>(watchdog)->forget(
                    static_cast<const SSL*>(connection));
            }
        });
    return index;
}

}  // namespace

ConnectionWatchdog::ConnectionWatchdog(Clock::duration requestTimeout, Clock::duration idleTimeout)
    : requestTimeout_(requestTimeout), idleTimeout_(idleTimeout), thread_([this] { run(); }) {}

ConnectionWatchdog::~ConnectionWatchdog() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ConnectionWatchdog::watch(SSL_CTX& context) {
    watchdogIndexOfConnection();
    SSL_CTX_set_ex_data(&context, watchdogIndexOfContext(), this);
    SSL_CTX_set_info_callback(&context, &ConnectionWatchdog::onInfo);
}

void ConnectionWatchdog::onInfo(const SSL* connection, int where, int) {
    if ((where & SSL_CB_HANDSHAKE_START) == 0) return;
    auto* watchdog = static_cast<ConnectionWatchdog*>(
        SSL_CTX_get_ex_data(SSL_get_SSL_CTX(connection), watchdogIndexOfContext()));
    if (watchdog) watchdog->started(connection);
}

void ConnectionWatchdog::started(const SSL* connection) {
    const int socket = SSL_get_fd(connection);
    if (socket < 0) return;
    std::scoped_lock lock(mutex_);
    // A later handshake on the same connection (a TLS 1.2 client's
    // renegotiation attempt) keeps the running bound.
    if (watched_.count(connection)) return;
    // The free callback needs to find this watchdog; OpenSSL's setter takes
    // the connection as mutable, though it only stores the pointer.
    SSL_set_ex_data(const_cast<SSL*>(connection), watchdogIndexOfConnection(), this);
    watched_.emplace(connection, Watched{socket, Clock::now() + requestTimeout_, false, false});
}

void ConnectionWatchdog::requestStarted(const SSL* connection) {
    std::scoped_lock lock(mutex_);
    const auto it = watched_.find(connection);
    if (it != watched_.end()) it->second.answering = true;
}

void ConnectionWatchdog::answered(const SSL* connection) {
    std::scoped_lock lock(mutex_);
    const auto it = watched_.find(connection);
    if (it == watched_.end()) return;
    it->second.deadline = Clock::now() + idleTimeout_ + requestTimeout_;
    it->second.answering = false;
}

void ConnectionWatchdog::endIdleConnections() {
    std::scoped_lock lock(mutex_);
    for (auto& [connection, watched] : watched_) {
        if (watched.answering || watched.cut) continue;
        ::shutdown(watched.socket, SHUT_RDWR);
        watched.cut = true;
    }
}

void ConnectionWatchdog::forget(const SSL* connection) {
    std::scoped_lock lock(mutex_);
    watched_.erase(connection);
}

void ConnectionWatchdog::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, kCheckInterval);
        const auto now = Clock::now();
        for (auto& [connection, watched] : watched_) {
            if (watched.cut || watched.deadline > now) continue;
            // Wakes the worker blocked on the socket; it then closes the
            // connection as after any failed read or write.
            ::shutdown(watched.socket, SHUT_RDWR);
            watched.cut = true;
        }
    }
}

}  // namespace agent_backend
