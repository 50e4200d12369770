// The request log page's query: every logged request of a time range,
// answered through the secure envelope.
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;

std::int64_t timeOf(const Json& body, const char* key) {
    const auto ms = parseLocalTime(requireText(body, key));
    if (!ms) throw ApiError(400, messages::kBadTimeRange);
    return *ms;
}

Reply logcat(BackendServices& services, const ManagerRequest& request) {
    const Json& body = request.jsonBody();
    const std::int64_t from = timeOf(body, "start");
    // The end second is included whole: "... 23:59:59" covers its 999 ms.
    const std::int64_t to = timeOf(body, "end") + 999;
    const auto entries = services.requestLog.between(from, to);
    // Entries are bounded in count and size each; the answer is bounded as a
    // whole too, keeping the newest entries.
    std::size_t first = entries.size();
    std::size_t bytes = 0;
    while (first > 0 && bytes < kMaxAnswerBytes) {
        const RequestLogEntry& e = entries[first - 1];
        bytes += e.requestContent.size() + e.requestHeaders.size() + e.respondContent.size() +
                 e.respondHeaders.size() + e.requestUrl.size() + 256;
        --first;
    }
    Json result = Json::array();
    for (std::size_t i = first; i < entries.size(); ++i) result.push_back(toJson(entries[i]));
    return Reply::ok(std::move(result));
}

}  // namespace

void addLogcatRoutes(Router& router, BackendServices& services) {
    router.securedRoute(Router::Method::Post, "logcat", Router::Sealed::Answer,
                        [&services](const ManagerRequest& r) { return logcat(services, r); });
}

}  // namespace agent_backend
