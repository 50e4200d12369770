// Ends connections that take too long over one request. The HTTP library
// bounds each single read and write only, so a client sending a byte every
// few seconds could hold a worker thread for ever, and with every worker held
// no one else is answered. Each TLS connection is watched from its handshake
// until it is freed; its clock restarts whenever an answer has been written.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

struct ssl_st;
struct ssl_ctx_st;

namespace agent_backend {

class ConnectionWatchdog {
  public:
    using Clock = std::chrono::steady_clock;

    // A connection may take `requestTimeout` to deliver a request and take
    // its answer, after waiting up to `idleTimeout` for the request to begin.
    ConnectionWatchdog(Clock::duration requestTimeout, Clock::duration idleTimeout);
    ~ConnectionWatchdog();
    ConnectionWatchdog(const ConnectionWatchdog&) = delete;
    ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

    // Watches every connection made with `context`; the watchdog must outlive
    // them all.
    void watch(ssl_ctx_st& context);

    // A request's head has arrived on `connection`; it is being answered.
    void requestStarted(const ssl_st* connection);

    // The answer on `connection` has been written: the next request gets a
    // fresh bound.
    void answered(const ssl_st* connection);

    // Ends every connection that is not answering a request, so a stopping
    // server does not wait for kept-alive connections to time out.
    void endIdleConnections();

    // OpenSSL frees `connection`: after the HTTP library's last use of its
    // socket and before the socket is closed, so a watched descriptor is
    // never shut down once it may belong to another connection.
    void forget(const ssl_st* connection);

  private:
    struct Watched {
        int socket = -1;
        Clock::time_point deadline;
        bool answering = false;
        bool cut = false;
    };

    static void onInfo(const ssl_st* connection, int where, int ret);
    void started(const ssl_st* connection);
    void run();

    const Clock::duration requestTimeout_;
    const Clock::duration idleTimeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_map<const ssl_st*, Watched> watched_;
    std::thread thread_;
};

}  // namespace agent_backend
