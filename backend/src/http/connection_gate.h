// Where connections wait without holding a worker. The HTTP library gives
// every accepted connection a worker thread for its TLS handshake, its
// request head and its keep-alive pauses, so a few dozen silent or trickling
// peers would hold every worker. Here one thread does the handshakes and
// reads request heads (and small bodies) without blocking, and a connection
// gets a worker only once a whole head is in; after its answer it comes back
// to wait for the next. Bodies up to 64 KB are read here too; only a few
// workers at a time read larger ones. The gate also caps connections per client address
// and in all, and ends a connection whose head does not arrive in time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

namespace httplib {
class Stream;
}

namespace agent_backend {

struct GateLimits {
    std::size_t connectionsPerAddress = 32;
    std::size_t connections = 512;
    // From the connection's start (or from the first byte of a later
    // request) until its whole head has arrived.
    std::chrono::milliseconds headTimeout{10'000};
    // How long an answered connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{15'000};
    // How long a whole request may take: also how long a request with a
    // large body may wait for a worker.
    std::chrono::milliseconds requestTimeout{60'000};
    std::size_t requestsPerConnection = 1000;
    std::size_t workers = 32;
    // Requests whose bodies are too large to read here (uploads) that workers
    // read at once: a peer trickling such bodies holds no more workers than
    // this, the others wait without being read.
    std::size_t largeBodiesAtOnce = 8;
    // Each blocking read and write of a worker.
    std::chrono::milliseconds readWriteTimeout{10'000};
};

class GateConnection;

class ConnectionGate {
  public:
    // Answers one request read from `stream` on a worker thread; `last` asks
    // it to close the connection after the answer. Returns whether the
    // connection may carry another request.
    using Serve = std::function<bool(httplib::Stream& stream, const ssl_st* tls, bool last)>;

    ConnectionGate(ssl_ctx_st& context, const GateLimits& limits, Serve serve);
    // Closes every connection and waits for the workers.
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Takes over an accepted socket (from the accepting thread).
    void adopt(int socket);
    // Closes every connection that is not being answered; later ones are
    // refused. Answers in progress finish.
    void stop();

    // The stream of the request the calling worker is answering, or null.
    static httplib::Stream* servedStream();

  private:
    using Clock = std::chrono::steady_clock;

    void runEvents();
    void runWorker();
    // Answers the connection's request on the calling worker; whether the
    // connection may carry another.
    bool serveOne(GateConnection& connection);
    // Whether the connection's next request has arrived whole within a
    // moment, while no other request waits for a worker.
    bool nextRequestFollows(GateConnection& connection);
    void admit(int socket, Clock::time_point now);
    void progress(GateConnection& connection, Clock::time_point now);
    void handOver(GateConnection& connection);
    void handOverLargeBody(GateConnection& connection, Clock::time_point now);
    void takeBack(GateConnection* connection, bool keep, Clock::time_point now);
    void close(GateConnection& connection);
    // Closes the connection idle (else waiting for its head) the longest.
    bool evictLongestWaiting();
    void expire(Clock::time_point now);
    void wake();

    ssl_ctx_st& context_;
    const GateLimits limits_;
    const Serve serve_;
    int events_ = -1;
    int wakeup_ = -1;

    std::mutex mutex_;
    bool stopping_ = false;
    bool finished_ = false;  // the workers have ended
    std::vector<int> adopted_;
    std::vector<std::pair<GateConnection*, bool>> returned_;
    std::deque<GateConnection*> ready_;
    std::condition_variable workAvailable_;

    // Owned by the event thread.
    std::unordered_map<int, std::unique_ptr<GateConnection>> connections_;
    std::unordered_map<std::string, std::size_t> perAddress_;
    std::uint64_t waitingOrder_ = 0;
    std::size_t largeBodies_ = 0;  // being read by workers
    std::deque<GateConnection*> parked_;

    std::thread eventThread_;
    std::vector<std::thread> workers_;
};

}  // namespace agent_backend
