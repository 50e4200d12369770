// The log of every request the server answered, with the fields the
// console's request log page reads (LogcatRespondEntity). Entries are stored
// already redacted (see redaction.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace agent_backend {

class Database;

struct RequestLogEntry {
    int status = 0;
    std::string requestUrl;
    std::string requestMethod;
    std::string requestIp;
    int requestPort = 0;
    int serverPort = 0;
    std::string requestHost;
    std::int64_t requestTimeMs = 0;
    std::int64_t respondTimeMs = 0;
    std::string requestContent;
    std::string requestHeaders;
    std::string requestTokenAuthenticator;
    std::string requestToken;
    std::string userId;
    std::string respondContent;
    std::string respondHeaders;
};

// The entry for one exchange, redacted and bounded.
RequestLogEntry describeExchange(const httplib::Request& request, const httplib::Response& response,
                                 std::int64_t arrivalMs, std::int64_t respondMs,
                                 const std::string& userId);

// The wire form: the keys of LogcatRespondEntity in its order, times as
// local "yyyy-MM-dd HH:mm:ss.zzz" texts.
nlohmann::ordered_json toJson(const RequestLogEntry& entry);

class RequestLog {
  public:
    // An answer holds at most this many entries (the newest of the range).
    static constexpr std::size_t kMaxEntries = 10000;

    // Entries older than `retention` are deleted now and, while the server
    // runs, about once an hour.
    RequestLog(Database& db, std::chrono::hours retention);

    void append(const RequestLogEntry& entry);

    // Entries whose request arrived in [fromMs, toMs], oldest first.
    std::vector<RequestLogEntry> between(std::int64_t fromMs, std::int64_t toMs,
                                         std::size_t limit = kMaxEntries);

  private:
    void pruneBefore(std::int64_t cutoffMs);

    Database& db_;
    const std::int64_t retentionMs_;
    std::atomic<std::int64_t> nextPruneMs_{0};
};

}  // namespace agent_backend
