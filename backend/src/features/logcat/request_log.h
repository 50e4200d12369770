// The log of every request the server answered, with the fields the
// console's request log page reads (LogcatRespondEntity). Entries are stored
// already redacted (see redaction.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace agent_backend {

class AnonymousLogRate;
class Database;

struct RequestLogLimits {
    // All stored entries together, about; beyond it the oldest go first.
    std::uint64_t maxBytes = 256ull << 20;
    // Entries waiting for the writer; while it is that far behind, new ones
    // are only counted as not logged.
    std::uint64_t queueBytes = 32ull << 20;
    // Health checks and requests refused before a sign-in was checked that
    // one client address gets rows for per minute; the rest are counted.
    std::size_t anonymousPerMinute = 60;
};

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

// A body as taken from an exchange: small JSON bodies are kept whole for the
// writer to redact; anything else is already its stored summary.
struct CapturedBody {
    std::string text;
    std::string contentType;
    bool stored = false;  // `text` is already what the log keeps
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What the log needs of one exchange, copied as it came. Taking it is cheap;
// the redaction (which parses JSON bodies) runs later on the log's writer.
struct ExchangeRecord {
    int status = 0;
    std::string path;
    std::string method;
    std::string remoteAddr;
    int remotePort = 0;
    int localPort = 0;
    std::string host;
    std::int64_t arrivalMs = 0;
    std::int64_t respondMs = 0;
    CapturedBody requestBody;
    HeaderList requestHeaders;
    std::string authorization;
    std::string userId;
    CapturedBody responseBody;
    HeaderList responseHeaders;
};

// `storedAnswer`: the answer's body as the log keeps it, when known already.
ExchangeRecord captureExchange(const httplib::Request& request, const httplib::Response& response,
                               std::int64_t arrivalMs, std::int64_t respondMs,
                               const std::string& userId,
                               std::optional<std::string> storedAnswer = std::nullopt);

// The entry for one exchange, redacted and bounded.
RequestLogEntry describeExchange(const ExchangeRecord& exchange);
RequestLogEntry describeExchange(const httplib::Request& request, const httplib::Response& response,
                                 std::int64_t arrivalMs, std::int64_t respondMs,
                                 const std::string& userId);

// The wire form: the keys of LogcatRespondEntity in its order, times as
// local "yyyy-MM-dd HH:mm:ss.zzz" texts.
nlohmann::ordered_json toJson(const RequestLogEntry& entry);

// Entries are written by one writer thread that commits them in groups, so a
// request never waits for the log's disk sync; the writer is at most about
// kGroupDelay behind. It writes through a connection of its own to the same
// file, so that a commit and its disk sync never hold the connection the
// requests use (WAL lets them read meanwhile). Reading a range and
// destroying the log first commit everything appended before.
class RequestLog {
  public:
    // An answer holds at most this many entries (the newest of the range).
    static constexpr std::size_t kMaxEntries = 10000;
    // How long the writer gathers entries before committing them.
    static constexpr std::chrono::milliseconds kGroupDelay{20};

    // Entries older than `retention` are deleted now and, while the server
    // runs, about once an hour.
    RequestLog(Database& db, std::chrono::hours retention, const RequestLogLimits& limits = {});
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Queues the entry; it is committed within about kGroupDelay.
    void append(RequestLogEntry entry);
    // Queues an exchange; the writer redacts it and commits it likewise.
    void append(ExchangeRecord exchange);

    // Returns once every entry appended before the call is committed (or
    // given up after a database error, which the writer reports).
    void flush();

    // Entries whose request arrived in [fromMs, toMs], oldest first.
    std::vector<RequestLogEntry> between(std::int64_t fromMs, std::int64_t toMs,
                                         std::size_t limit = kMaxEntries);

  private:
    struct Queued {
        RequestLogEntry entry;
        std::optional<ExchangeRecord> exchange;  // described by the writer
        std::uint64_t bytes = 0;                 // about, while queued
    };

    void enqueue(Queued item);
    void pruneBefore(std::int64_t cutoffMs);
    // Deletes the oldest entries until `needed` more bytes fit the limit;
    // inside the writer's transaction.
    void makeRoom(std::uint64_t needed);
    void writeLoop();
    void commit(const std::vector<RequestLogEntry>& entries);

    Database& db_;
    std::unique_ptr<Database> writeDb_;
    const std::int64_t retentionMs_;
    const RequestLogLimits limits_;
    std::unique_ptr<AnonymousLogRate> anonymousRate_;
    // Only the writer uses these after start.
    std::int64_t nextPruneMs_ = 0;
    std::uint64_t storedBytes_ = 0;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::vector<Queued> queue_;
    std::uint64_t queuedBytes_ = 0;
    std::uint64_t dropped_ = 0;   // entries not queued since the writer last looked
    std::uint64_t appended_ = 0;  // entries ever queued
    std::uint64_t written_ = 0;   // entries ever committed or given up
    bool flushWanted_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace agent_backend
