/*
 * Keeps a bounded log of HTTP exchanges and moves the redaction and database work off the threads
 * that call append. captureExchange copies an exchange, append queues it under queueMutex_, and
 * one writer thread in writeLoop turns it into an entry with describeExchange and commits entries
 * in groups through its own connection, writeDb_. Queries read through db_ and call flush first,
 * so they wait for what was queued before them. Separate limits cover the bytes queued, the
 * anonymous rows per address and the bytes stored; entries refused by a full queue are counted and
 * reported in a row of their own.
 */
#include "features/logcat/request_log.h"

#include <httplib.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "features/logcat/redaction.h"
#include "http/messages.h"
#include "security/anonymous_log_rate.h"
#include "storage/database.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: std::tolower is undefined for a negative char.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Headers the HTTP library adds to the request for its own bookkeeping.
bool isInternalHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

std::string storedHeaders(const HeaderList& headers) {
    std::string text;
    for (const auto& [name, value] : headers) {
        if (isInternalHeader(name)) continue;
        text += name;
        text += ": ";
        if (equalsIgnoringCase(name, "Authorization") ||
            equalsIgnoringCase(name, "Proxy-Authorization")) {
            // Keeps the scheme and hides the rest: "Bearer abc" becomes "Bearer [redacted]".
            // Without a blank the whole value may be the credential, so all of it is replaced.
            const auto blank = value.find(' ');
            text += blank == std::string::npos
                        ? std::string(kRedacted)
                        : value.substr(0, blank) + " " + std::string(kRedacted);
        } else if (equalsIgnoringCase(name, "Cookie") || equalsIgnoringCase(name, "Set-Cookie")) {
            text += kRedacted;
        } else {
            text += value;
        }
        text += '\n';
    }
    // The cut comes after the redaction and applies to all headers together, so long early headers
    // can push later ones out.
    return truncateUtf8(std::move(text), kStoredContentLimit);
}

// Keeps only counts, no part names or contents. Two parts of 100 and 50 bytes give
// "[multipart/form-data: 2 parts, 150 bytes]".
std::string multipartSummary(const httplib::Request& request) {
    std::size_t bytes = 0;
    for (const auto& [name, part] : request.files) bytes += part.content.size();
    return "[multipart/form-data: " + std::to_string(request.files.size()) + " parts, " +
           std::to_string(bytes) + " bytes]";
}

// One hour between the writer's prunes. Each prune also sums the whole table, which would be too
// much work for every commit.
constexpr std::int64_t kPruneIntervalMs = 60 * 60 * 1000;

// What a row takes in the file, about, as the size limit counts it: its
// texts, and for a row too long for its page's share the overflow page that
// takes the rest, however little of it the rest fills.
constexpr std::string_view kRowBytes =
    "(SELECT CASE WHEN n > 1000 THEN n + 4096 ELSE n END FROM (SELECT 64 + "
    "length(CAST(request_url AS BLOB)) + length(CAST(request_method AS BLOB)) + "
    "length(CAST(request_ip AS BLOB)) + length(CAST(request_host AS BLOB)) + "
    "length(CAST(request_content AS BLOB)) + length(CAST(request_headers AS BLOB)) + "
    "length(CAST(request_token_authenticator AS BLOB)) + length(CAST(request_token AS BLOB)) + "
    "length(CAST(user_id AS BLOB)) + length(CAST(respond_content AS BLOB)) + "
    "length(CAST(respond_headers AS BLOB)) AS n))";

// Must give the same number as kRowBytes: commit adds this value to storedBytes_ and makeRoom
// subtracts the SQL one. The SQL casts to BLOB so that length counts bytes, as size() does. Texts
// of 936 bytes give n = 1000 and count as 1000; one byte more gives 1001 + 4096 = 5097.
std::uint64_t rowBytes(const RequestLogEntry& e) {
    const std::uint64_t n = 64 + e.requestUrl.size() + e.requestMethod.size() + e.requestIp.size() +
                            e.requestHost.size() + e.requestContent.size() +
                            e.requestHeaders.size() + e.requestTokenAuthenticator.size() +
                            e.requestToken.size() + e.userId.size() + e.respondContent.size() +
                            e.respondHeaders.size();
    return n > 1000 ? n + 4096 : n;
}

std::uint64_t headerBytes(const HeaderList& headers) {
    std::uint64_t bytes = 0;
    for (const auto& [name, value] : headers) bytes += name.size() + value.size() + 16;
    return bytes;
}

// What a queued exchange holds, about.
std::uint64_t queuedBytes(const ExchangeRecord& e) {
    return 512 + e.path.size() + e.host.size() + e.requestBody.text.size() +
           e.responseBody.text.size() + headerBytes(e.requestHeaders) +
           headerBytes(e.responseHeaders) + e.authorization.size();
}

// Anonymous exchanges that a flood makes by the thousand: they get rows only
// up to a rate per address.
bool isRateLimited(const ExchangeRecord& e) {
    // Health checks are limited whatever their status. Other exchanges are limited only when they
    // have no user and failed, so an anonymous success is not held back by the rate.
    return e.path == "/healthz" || (e.userId.empty() && e.status >= 400);
}

// Stands in for entries the full queue refused. Only the two times and the message with the count
// are set; the other fields keep their defaults.
RequestLogEntry droppedSummary(std::uint64_t dropped, std::int64_t nowMs) {
    RequestLogEntry entry;
    entry.requestTimeMs = nowMs;
    entry.respondTimeMs = nowMs;
    entry.requestContent = std::string(messages::kLogDroppedBefore) + std::to_string(dropped) +
                           std::string(messages::kLogDroppedAfter);
    return entry;
}

// Bursts this large leave memory that the allocator keeps unless asked.
constexpr std::uint64_t kTrimAfterBytes = 8u << 20;
// Rows deleted at once to keep the size; the log is cut to 90 % of it.
constexpr std::int64_t kDeleteChunk = 1000;

// The order ties three places together: the bind numbers in commit count from 1 and the column
// numbers in between count from 0. request_time_ms, for example, is bound as 8 and read as 7.
constexpr std::string_view kRequestLogColumns =
    "status, request_url, request_method, request_ip, request_port, server_port, request_host, "
    "request_time_ms, respond_time_ms, request_content, request_headers, "
    "request_token_authenticator, request_token, user_id, respond_content, respond_headers";

}  // namespace

namespace {

// Copies only what the writer will parse; a larger body is summarised now,
// which costs nothing like a copy of it.
CapturedBody captureBody(const std::string& body, std::string contentType) {
    if (body.size() > kLargestParsedBody) {
        // Above this size storedBody only summarises, so the text is already in its final form and
        // is marked as stored.
        return {agent_backend::storedBody(body, contentType), {}, true};
    }
    return {body, std::move(contentType), false};
}

// A stored text must not go through storedBody again: a summary starts with '[' and has no content
// type here, so it would be taken for JSON and replaced by the malformed note.
std::string storedBodyOf(const CapturedBody& body) {
    return body.stored ? body.text : agent_backend::storedBody(body.text, body.contentType);
}

}  // namespace

// Copies what the writer needs, since the request and response may be gone by the time it runs.
// Paths, headers and smaller bodies are still unredacted here; describeExchange takes care of that
// later.
ExchangeRecord captureExchange(const httplib::Request& request, const httplib::Response& response,
                               std::int64_t arrivalMs, std::int64_t respondMs,
                               const std::string& userId, std::optional<std::string> storedAnswer) {
    ExchangeRecord exchange;
    exchange.status = response.status;
    exchange.path = request.path;
    exchange.method = request.method;
    exchange.remoteAddr = request.remote_addr;
    exchange.remotePort = request.remote_port;
    exchange.localPort = request.local_port;
    exchange.host = request.get_header_value("Host");
    exchange.arrivalMs = arrivalMs;
    exchange.respondMs = respondMs;
    exchange.requestBody =
        request.is_multipart_form_data()
            ? CapturedBody{multipartSummary(request), {}, true}
            : captureBody(request.body, request.get_header_value("Content-Type"));
    // Repeated headers, such as several Set-Cookie lines, are kept as separate pairs.
    exchange.requestHeaders.assign(request.headers.begin(), request.headers.end());
    exchange.authorization = request.get_header_value("Authorization");
    exchange.userId = userId;
    // A given storedAnswer is already in the log's form, so response.body is not read at all.
    exchange.responseBody =
        storedAnswer ? CapturedBody{std::move(*storedAnswer), {}, true}
                     : captureBody(response.body, response.get_header_value("Content-Type"));
    exchange.responseHeaders.assign(response.headers.begin(), response.headers.end());
    return exchange;
}

// Turns the raw copy into what the table may hold, through the redaction helpers. For queued
// exchanges this runs on the writer thread, so parsing JSON bodies does not delay the request.
RequestLogEntry describeExchange(const ExchangeRecord& exchange) {
    RequestLogEntry entry;
    entry.status = exchange.status;
    entry.requestUrl = storedPath(exchange.path);
    entry.requestMethod = truncateUtf8(exchange.method, 32);
    entry.requestIp = exchange.remoteAddr;
    entry.requestPort = exchange.remotePort;
    entry.serverPort = exchange.localPort;
    entry.requestHost = truncateUtf8(exchange.host, 256);
    entry.requestTimeMs = exchange.arrivalMs;
    entry.respondTimeMs = exchange.respondMs;
    entry.requestContent = storedBodyOf(exchange.requestBody);
    entry.requestHeaders = storedHeaders(exchange.requestHeaders);
    const std::string& authorization = exchange.authorization;
    if (!authorization.empty()) {
        const auto blank = authorization.find(' ');
        entry.requestTokenAuthenticator = truncateUtf8(authorization.substr(0, blank), 32);
        if (blank != std::string::npos) {
            // For "Bearer abc" the fingerprint is made of "abc"; only the first blank separates,
            // so later ones stay part of the token.
            entry.requestToken = tokenFingerprint(authorization.substr(blank + 1));
        }
    }
    entry.userId = exchange.userId;
    entry.respondContent = storedBodyOf(exchange.responseBody);
    entry.respondHeaders = storedHeaders(exchange.responseHeaders);
    return entry;
}

// Captures and describes in one step on the calling thread, without the queue.
RequestLogEntry describeExchange(const httplib::Request& request, const httplib::Response& response,
                                 std::int64_t arrivalMs, std::int64_t respondMs,
                                 const std::string& userId) {
    return describeExchange(captureExchange(request, response, arrivalMs, respondMs, userId));
}

// An ordered_json keeps insertion order, so the order of these lines is the order of the keys in
// the answer.
nlohmann::ordered_json toJson(const RequestLogEntry& e) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["status"] = e.status;
    json["requestUrl"] = e.requestUrl;
    json["requestMethod"] = e.requestMethod;
    json["requestIp"] = e.requestIp;
    json["requestPort"] = e.requestPort;
    json["serverPort"] = e.serverPort;
    json["requestHost"] = e.requestHost;
    json["requestTime"] = formatLocalTime(e.requestTimeMs);
    json["respondTime"] = formatLocalTime(e.respondTimeMs);
    json["requestContent"] = e.requestContent;
    json["requestHeaders"] = e.requestHeaders;
    json["requestTokenAuthenticator"] = e.requestTokenAuthenticator;
    json["requestToken"] = e.requestToken;
    json["userId"] = e.userId;
    json["respondContent"] = e.respondContent;
    json["respondHeaders"] = e.respondHeaders;
    return json;
}

RequestLog::RequestLog(Database& db, std::chrono::hours retention, const RequestLogLimits& limits)
    : db_(db),
      writeDb_(std::make_unique<Database>(db.file())),
      retentionMs_(std::chrono::duration_cast<std::chrono::milliseconds>(retention).count()),
      limits_(limits),
      anonymousRate_(std::make_unique<AnonymousLogRate>(limits.anonymousPerMinute)) {
    // Comes first because it also sets storedBytes_, which makeRoom needs.
    pruneBefore(nowMs() - retentionMs_);
    {
        auto lock = writeDb_->lock();
        // The table may already hold more than the present limit allows, so it is cut before any
        // new row arrives.
        writeDb_->transaction([&] { makeRoom(0); });
    }
    // Started last, since writeLoop uses the members and the byte total set up above.
    writer_ = std::thread([this] { writeLoop(); });
}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the mutex, or the writer could check its condition, miss the change and then
        // sleep through the notification. The join then waits until the rest of the queue has been
        // handled.
        stopping_ = true;
    }
    queueChanged_.notify_all();
    writer_.join();
}

void RequestLog::pruneBefore(std::int64_t cutoffMs) {
    auto lock = writeDb_->lock();
    writeDb_->prepare("DELETE FROM request_log WHERE request_time_ms < ?").bind(1, cutoffMs).run();
    // Moved on only after the delete worked, so a failed prune is tried again with the next batch.
    nextPruneMs_ = nowMs() + kPruneIntervalMs;
    // Counting from the table replaces the running total, so any drift in it ends here. COALESCE
    // gives 0 for an empty table, where SUM alone gives null.
    auto total = writeDb_->prepare("SELECT COALESCE(SUM(" + std::string(kRowBytes) +
                                   "), 0) FROM request_log");
    storedBytes_ = total.step() ? static_cast<std::uint64_t>(total.integer(0)) : 0;
}

// Expects the caller to hold the writeDb_ lock with a transaction open. With a limit of 1000, 950
// stored and 100 needed, keep is 900 and target 800, so the log stands at 900 or less after the
// insert.
void RequestLog::makeRoom(std::uint64_t needed) {
    if (storedBytes_ + needed <= limits_.maxBytes) return;
    // A tenth of the limit is freed at once, so that not every commit deletes.
    const std::uint64_t keep = limits_.maxBytes / 10 * 9;
    // When the new rows need more than the 90 %, the target is 0 and every old row goes; a plain
    // subtraction would wrap around.
    const std::uint64_t target = keep > needed ? keep - needed : 0;
    while (storedBytes_ > target) {
        // The oldest rows (ids grow with time) until enough would go.
        std::int64_t lastId = -1;
        std::uint64_t removed = 0;
        {
            // The inner block ends this SELECT before the DELETE below changes the same table. If
            // one chunk of rows is not enough, the outer loop reads the next.
            auto oldest = writeDb_->prepare("SELECT id, " + std::string(kRowBytes) +
                                            " FROM request_log ORDER BY id LIMIT ?");
            oldest.bind(1, kDeleteChunk);
            while (storedBytes_ - removed > target && oldest.step()) {
                lastId = oldest.integer(0);
                removed += static_cast<std::uint64_t>(oldest.integer(1));
            }
        }
        // No row was left although the total said otherwise. Setting it to 0 corrects it and keeps
        // the loop from running forever.
        if (lastId < 0) {
            storedBytes_ = 0;
            return;
        }
        // The rows were read in id order from the lowest, so this deletes exactly those counted in
        // removed.
        writeDb_->prepare("DELETE FROM request_log WHERE id <= ?").bind(1, lastId).run();
        storedBytes_ -= std::min(removed, storedBytes_);
    }
}

void RequestLog::enqueue(Queued item) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(queueMutex_);
        // A full queue refuses the new entry and keeps the older ones. The refused one is not
        // added to appended_, so flush does not wait for it.
        if (queuedBytes_ + item.bytes > limits_.queueBytes) {
            ++dropped_;
            return;
        }
        wasEmpty = queue_.empty();
        queuedBytes_ += item.bytes;
        queue_.push_back(std::move(item));
        ++appended_;
    }
    // Only the first entry of a group wakes the writer: while it gathers, it
    // waits for a flush or the stop, not for more entries, and a wake-up per
    // request would cost each request a switch to the writer and back.
    if (wasEmpty) queueChanged_.notify_all();
}

void RequestLog::append(RequestLogEntry entry) {
    const std::uint64_t bytes = rowBytes(entry);
    enqueue(Queued{std::move(entry), std::nullopt, bytes});
}

void RequestLog::append(ExchangeRecord exchange) {
    // Checked before the queue is locked, so a refused exchange takes no queue space. Unlike
    // exchanges, finished entries are not rate limited.
    if (isRateLimited(exchange) && !anonymousRate_->admit(exchange.remoteAddr, nowMs())) return;
    // Measured before the move below, which may leave the texts empty.
    const std::uint64_t bytes = queuedBytes(exchange);
    enqueue(Queued{{}, std::move(exchange), bytes});
}

void RequestLog::flush() {
    std::unique_lock lock(queueMutex_);
    // Fixes the goal at what is queued now, so entries that keep arriving cannot prolong the wait.
    // The writer thread must not call this, as it would wait for itself.
    const std::uint64_t target = appended_;
    if (written_ >= target) return;
    flushWanted_ = true;
    queueChanged_.notify_all();
    queueChanged_.wait(lock, [&] { return written_ >= target; });
}

void RequestLog::writeLoop() {
    // Bytes of the batches since the allocator was last asked to give back
    // what they left.
    std::uint64_t untrimmed = 0;
    std::unique_lock lock(queueMutex_);
    for (;;) {
        // After a stop the loop goes round until the queue is empty; the pass that finds it empty
        // is the last one.
        queueChanged_.wait(lock, [&] { return stopping_ || !queue_.empty() || dropped_ > 0; });
        // Stopping with nothing left: only the counts remain to be written.
        const bool last = stopping_ && queue_.empty();
        // Gather more entries for one commit, unless someone waits for them.
        if (!last) {
            // The wait releases the mutex, so append can go on filling the group. A flush or the
            // stop ends the delay early.
            queueChanged_.wait_for(lock, kGroupDelay, [&] { return stopping_ || flushWanted_; });
        }
        std::vector<Queued> queued;
        // Swapping takes the whole queue in one short step, so the slow work can run without the
        // mutex.
        queued.swap(queue_);
        const std::uint64_t batchBytes = queuedBytes_;
        queuedBytes_ = 0;
        const std::uint64_t dropped = std::exchange(dropped_, 0);
        // Whoever asked for a flush did so under this mutex, so the entries they wait for are in
        // the group just taken.
        flushWanted_ = false;
        lock.unlock();
        std::vector<RequestLogEntry> batch;
        batch.reserve(queued.size());
        try {
            for (Queued& item : queued)
                batch.push_back(item.exchange ? describeExchange(*item.exchange)
                                              : std::move(item.entry));
            const std::int64_t now = nowMs();
            for (RequestLogEntry& summary : anonymousRate_->takeSummaries(now, last)) {
                batch.push_back(std::move(summary));
            }
            if (dropped > 0) batch.push_back(droppedSummary(dropped, now));
            // Runs before the commit, so the recount does not include the new rows, which commit
            // then adds itself.
            if (now >= nextPruneMs_) pruneBefore(now - retentionMs_);
            if (!batch.empty()) commit(batch);
        } catch (const std::exception& error) {
            // The requests were answered already; losing their log rows is
            // the lesser harm than stopping the writer.
            std::cerr << "request log: " << queued.size()
                      << " entries not written: " << error.what() << '\n';
        }
        const std::size_t done = queued.size();
        // Frees the group's memory before malloc_trim, which can only give back what is already
        // free.
        queued = {};
        batch = {};
        untrimmed += batchBytes;
        lock.lock();
        // Once a burst is written, the memory its requests and entries took
        // (on every worker's arena) goes back to the system.
        if (untrimmed >= kTrimAfterBytes && queue_.empty()) {
            untrimmed = 0;
            // Trimming can take a while, so append must not be blocked by it.
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
        // Counts entries whose commit failed as well; otherwise a flush waiting for them would
        // never return.
        written_ += done;
        queueChanged_.notify_all();
        if (last) return;
    }
}

void RequestLog::commit(const std::vector<RequestLogEntry>& entries) {
    // Room is made before the rows go in, so the file never holds more than
    // the limit; of a batch larger than the limit only its newest rows fit.
    std::size_t first = entries.size();
    std::uint64_t needed = 0;
    // Walks back from the newest row while the sum fits. With a limit of 1000 and rows of 400, 500
    // and 300 bytes, oldest first, it takes 300 and 500 and leaves out the 400.
    while (first > 0 && needed + rowBytes(entries[first - 1]) <= limits_.maxBytes) {
        needed += rowBytes(entries[--first]);
    }
    auto lock = writeDb_->lock();
    // Deleting old rows and inserting new ones form one transaction, so a failed insert does not
    // cost the log its old rows.
    writeDb_->transaction([&] {
        makeRoom(needed);
        auto insert =
            writeDb_->prepare("INSERT INTO request_log (" + std::string(kRequestLogColumns) +
                              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (std::size_t i = first; i < entries.size(); ++i) {
            const RequestLogEntry& e = entries[i];
            insert.bind(1, std::int64_t{e.status})
                .bind(2, e.requestUrl)
                .bind(3, e.requestMethod)
                .bind(4, e.requestIp)
                .bind(5, std::int64_t{e.requestPort})
                .bind(6, std::int64_t{e.serverPort})
                .bind(7, e.requestHost)
                .bind(8, e.requestTimeMs)
                .bind(9, e.respondTimeMs)
                .bind(10, e.requestContent)
                .bind(11, e.requestHeaders)
                .bind(12, e.requestTokenAuthenticator)
                .bind(13, e.requestToken)
                .bind(14, e.userId)
                .bind(15, e.respondContent)
                .bind(16, e.respondHeaders)
                .run();
            // Makes the one prepared statement ready for the next row instead of preparing it
            // again.
            insert.reset();
            storedBytes_ += rowBytes(e);
        }
    });
}

// Both ends of the range are included. With limit 2 and rows at 10, 20 and 30 ms the query yields
// 30 and 20, and the reversal returns 20 and 30; id settles the order of rows with equal times.
std::vector<RequestLogEntry> RequestLog::between(std::int64_t fromMs, std::int64_t toMs,
                                                 std::size_t limit) {
    // Comes before the reader is taken, so that the rows just written can be found by the query.
    flush();
    auto reader = db_.reader();
    // The newest `limit` entries of the range, then put back in time order.
    auto query = reader.prepare("SELECT " + std::string(kRequestLogColumns) +
                                " FROM request_log WHERE request_time_ms BETWEEN ? AND ? "
                                "ORDER BY request_time_ms DESC, id DESC LIMIT ?");
    query.bind(1, fromMs).bind(2, toMs).bind(3, static_cast<std::int64_t>(limit));
    std::vector<RequestLogEntry> entries;
    while (query.step()) {
        RequestLogEntry e;
        e.status = static_cast<int>(query.integer(0));
        e.requestUrl = query.text(1);
        e.requestMethod = query.text(2);
        e.requestIp = query.text(3);
        e.requestPort = static_cast<int>(query.integer(4));
        e.serverPort = static_cast<int>(query.integer(5));
        e.requestHost = query.text(6);
        e.requestTimeMs = query.integer(7);
        e.respondTimeMs = query.integer(8);
        e.requestContent = query.text(9);
        e.requestHeaders = query.text(10);
        e.requestTokenAuthenticator = query.text(11);
        e.requestToken = query.text(12);
        e.userId = query.text(13);
        e.respondContent = query.text(14);
        e.respondHeaders = query.text(15);
        entries.push_back(std::move(e));
    }
    std::reverse(entries.begin(), entries.end());
    return entries;
}

}  // namespace agent_backend
