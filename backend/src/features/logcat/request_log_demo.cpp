/*
 * Fills a request log with made-up traffic for today and the six days before, built from a fixed
 * table of request templates. Both public functions end in appendDemoDays, which works from the
 * oldest day to today, draws sorted arrival times for each and picks a template for each time. All
 * randomness comes from one seeded Sequence, so the order of its draws decides the result. Entries
 * pass through the log's bounded queue, which is flushed along the way and at the end, so none is
 * still waiting on return.
 */
#include "features/logcat/request_log_demo.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "features/logcat/request_log.h"
#include "http/backend_services.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

constexpr std::size_t kDays = 7;  // today and the six days before
constexpr std::size_t kEntriesPerDay = 36;
constexpr std::int64_t kHourMs = 60LL * 60 * 1000;
constexpr std::int64_t kDayMs = 24 * kHourMs;

// One template; times, ports and delays are drawn per entry. The views must point at text that
// outlives the table, as the string literals below do.
struct DemoRequest {
    std::string_view method;
    std::string_view url;
    int status;
    std::string_view requestContent;
    std::string_view respondContent;
    // Decides whether the entry gets the authenticator, token and user id or leaves them empty. It
    // is independent of the status: the 401 template sets it too.
    bool signedIn;
};

// Bodies as the log keeps them: secrets and sealed payloads redacted.
const std::vector<DemoRequest>& demoRequests() {
    static const std::vector<DemoRequest> requests = {
        {"POST", "/api/login", 200,
         R"({"name":"staff","password":"[redacted]","publicKey":"[redacted]"})",
         R"({"code":200,"message":"操作成功","success":true,"result":{"token":"[redacted]","accessKey":"[redacted]"}})",
         false},
        {"POST", "/manager/pair", 200, R"({"origin":"[redacted]","newSecret":"[redacted]"})",
         R"({"code":200,"message":"操作成功","success":true,"result":true})", true},
        {"GET", "/manager/hospital/", 200, "",
         R"({"code":200,"message":"操作成功","success":true,"result":"[redacted]"})", true},
        {"GET", "/manager/notice/", 200, "",
         R"({"code":200,"message":"操作成功","success":true,"result":"[redacted]"})", true},
        {"POST", "/manager/notice/stateChange", 200,
         R"({"timestamp":"[redacted]","signature":"[redacted]","data":"[redacted]","signWrap":"[redacted]"})",
         R"({"code":200,"message":"操作成功","success":true,"result":"[redacted]"})", true},
        {"GET", "/manager/department/3f9a1c07d2e4b865/doctors", 200, "",
         R"({"code":200,"message":"操作成功","success":true,"result":[{"id":"a81f","name":"内科","doctors":[{"id":"c2d0","name":"王建国","fee":20000,"feeText":"200"}]}]})",
         true},
        {"POST", "/api/upload", 200, "multipart: images cover.png (48213 bytes)",
         R"({"code":200,"message":"操作成功","success":true,"result":[{"eTag":"9c1e…","fileName":"images/9c1e….png","success":true}]})",
         false},
        {"GET", "/manager/supportAgentRemote", 200, "",
         R"({"code":200,"message":"操作成功","success":true,"result":true})", true},
        {"POST", "/manager/logcat", 200,
         R"({"start":"2024-03-05 00:00:00","end":"2024-03-12 23:59:59"})",
         R"({"code":200,"message":"操作成功","success":true,"result":"[redacted]"})", true},
        {"GET", "/manager/hospital/", 401, "",
         R"({"code":401,"message":"登录已失效，请重新登录","success":false,"result":null})", true},
        {"GET", "/api/geo_area/provincesCities", 200, "",
         R"({"code":200,"message":"操作成功","success":true,"result":[{"name":"北京市","id":"11","cities":[…]}]})",
         false},
    };
    return requests;
}

// The start of the local day that `ms` falls in.
std::int64_t localMidnight(std::int64_t ms) {
    // The first ten characters of the local time text are its date, "yyyy-MM-dd".
    const std::string day = formatLocalTime(ms).substr(0, 10);
    // If that text can't be parsed, the fallback rounds down to a multiple of 24 hours since the
    // epoch, which is midnight in UTC rather than local time.
    return parseLocalTime(day + " 00:00:00").value_or(ms - ms % kDayMs);
}

// A fixed sequence, so every demo folder tells the same story.
class Sequence {
  public:
    // A number from 0 to bound - 1 (bound > 0).
    std::int64_t next(std::int64_t bound) {
        // A plain remainder instead of a standard distribution, whose results differ between
        // library implementations; the engine's own output is fixed by the C++ standard.
        return static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(bound));
    }

  private:
    std::mt19937_64 engine_{20240305u};
};

// Appends `count` entries spread evenly over the days, oldest first.
void appendDemoDays(RequestLog& log, std::size_t count) {
    const std::int64_t now = nowMs();
    const std::int64_t today = localMidnight(now);
    Sequence sequence;
    std::size_t appended = 0;
    const auto& requests = demoRequests();
    // The index is signed so that the loop can end below zero. Each day's midnight is found from a
    // point about noon: after a 23-hour day, going back 24 hours from midnight lands at 23:00 two
    // dates earlier, and the added 12 hours bring it to 11:00 on the right date.
    for (int day = static_cast<int>(kDays) - 1; day >= 0; --day) {
        // Office hours, 08:00 to 18:00; today up to a minute ago only.
        const std::int64_t midnight = localMidnight(today - day * kDayMs + kDayMs / 2);
        std::int64_t from = midnight + 8 * kHourMs;
        std::int64_t to = midnight + 18 * kHourMs;
        if (day == 0) {
            // Keeps `to` above `from`, as Sequence::next needs a positive bound. At 00:00:30 a
            // minute ago is still yesterday, so `to` becomes midnight + 1 and `from` midnight, and
            // today's entries all arrive at midnight.
            to = std::max(midnight + 1, now - 60'000);
            from = std::min(from, to - 1);
        }
        // The remainder goes to the most recent days: for a count of 10, days 0 to 2 get two
        // entries and days 3 to 6 get one, 10 in all.
        const std::size_t perDay =
            count / kDays + (static_cast<std::size_t>(day) < count % kDays ? 1 : 0);
        std::vector<std::int64_t> times;
        times.reserve(perDay);
        for (std::size_t i = 0; i < perDay; ++i) times.push_back(from + sequence.next(to - from));
        // Draws come in no order, so they are sorted before any entry is built; this keeps the
        // append order oldest first within the day.
        std::sort(times.begin(), times.end());
        for (const std::int64_t at : times) {
            const DemoRequest& demo =
                requests[static_cast<std::size_t>(sequence.next(std::ssize(requests)))];
            RequestLogEntry entry;
            entry.status = demo.status;
            entry.requestUrl = demo.url;
            entry.requestMethod = demo.method;
            entry.requestIp = "127.0.0.1";
            entry.requestPort = 40000 + static_cast<int>(sequence.next(20000));
            entry.serverPort = 8443;
            entry.requestHost = "127.0.0.1:8443";
            entry.requestTimeMs = at;
            // The answer follows 3 to 42 ms after the arrival.
            entry.respondTimeMs = at + 3 + sequence.next(40);
            entry.requestContent = demo.requestContent;
            entry.requestHeaders = "Content-Type: application/json";
            if (demo.signedIn) {
                entry.requestTokenAuthenticator = "MgrAgent";
                entry.requestToken = "sha256:5be0c1a9d42f";
                entry.userId = "1";
            }
            entry.respondContent = demo.respondContent;
            entry.respondHeaders = "Content-Type: application/json";
            // This overload takes a finished entry, while redaction belongs to the one for
            // exchanges, so the template bodies must already be redacted.
            log.append(std::move(entry));
            // The log's queue is bounded: let the writer catch up.
            if (++appended % 5000 == 0) log.flush();
        }
    }
    // Commits what came after the last multiple of 5000; for smaller counts this is the only
    // flush.
    log.flush();
}

}  // namespace

// Adds 36 × 7 = 252 entries. Existing rows are not looked at, so each call adds another set.
void seedDemoRequestLog(BackendServices& services) {
    appendDemoDays(services.requestLog, kEntriesPerDay * kDays);
}

void seedManyRequestLogEntries(RequestLog& log, std::size_t count) {
    appendDemoDays(log, count);
}

}  // namespace agent_backend
