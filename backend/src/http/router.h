// Route registration for feature files. A feature adds its operations with
// publicRoute (under "/api/"), managerRoute (under "/manager/", behind the
// "MgrAgent" token check) or securedRoute (a manager route whose answer, and
// maybe request, travels in the secure envelope) and answers with a Reply; the
// router turns it into the envelope, seals secured results, maps ApiError and
// any other exception to a failed envelope, and enforces the body size limits.
// Everything a secured route needs is checked before its handler runs: a
// paired session and, for a sealed request, a fresh, authentic envelope that
// was not accepted before.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/messages.h"
#include "http/request_fields.h"
#include "security/session_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace agent_backend {

struct BackendServices;
using Json = nlohmann::ordered_json;

inline constexpr std::size_t kJsonBodyLimit = 1024 * 1024;

// An id in a route's path: one segment, used verbatim, which
// ManagerRequest::pathPart reads back by its group's number.
inline const std::string kIdPattern = "([^/]+)";

struct Settings;
// The largest upload request (all its pictures), from the settings.
std::size_t uploadBodyLimit(const Settings& settings);

struct Reply {
    int httpStatus = 200;
    int code = 200;
    std::string message = std::string(messages::kOk);
    bool success = true;
    // A secured route seals it in the secure envelope when the reply succeeds.
    Json result = nullptr;
    // Instead of `result`: writes the result's JSON text at the end of the
    // answer being written (plain routes only: sealing takes a value).
    std::function<void(std::string&)> writeResult;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply ok(Json result = nullptr);
    static Reply okText(std::function<void(std::string&)> writeResult);
    // A successful answer whose envelope code is not 200 (201: activate first).
    static Reply okWithCode(int code, Json result);
    static Reply failure(int httpStatus, std::string_view message);
    // The answer to a removal: true, with "删除成功".
    static Reply deleted();
};

// Parses a JSON object body; throws ApiError 400 for anything else.
Json parseJsonObject(std::string_view body);

class ManagerRequest {
  public:
    // `openedBody`: the plaintext of a sealed request, opened by the router.
    ManagerRequest(const httplib::Request& http, const Session& session,
                   std::optional<Json> openedBody = std::nullopt);

    const httplib::Request& http;
    const Session& session;

    // The request's JSON object: the opened plaintext on a route with a
    // sealed request, else the body itself (parsed on first use). Throws
    // ApiError 400 when it is not a JSON object.
    const Json& jsonBody() const;
    // The text of the route pattern's `index`-th group (an id in the path).
    std::string pathPart(std::size_t index) const;

  private:
    mutable std::optional<Json> body_;
};

template <class Routes>
class BoundRoutes;

// Handlers keep no reference to the Router: it may be a temporary.
class Router {
  public:
    enum class Method { Get, Post, Put, Delete };
    // What of a secured route travels in the secure envelope.
    enum class Sealed { Answer, RequestAndAnswer };
    using PublicHandler = std::function<Reply(const httplib::Request&)>;
    using ManagerHandler = std::function<Reply(const ManagerRequest&)>;
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    Router(httplib::Server& server, BackendServices& services);

    // `pattern` is a regular expression for the path after "/api/".
    void publicRoute(Method method, const std::string& pattern, PublicHandler handler,
                     std::size_t bodyLimit = kJsonBodyLimit);
    // `pattern` is a regular expression for the path after "/manager/".
    void managerRoute(Method method, const std::string& pattern, ManagerHandler handler);
    // A manager route for paired sessions only: the answer's result is sealed
    // with the session's key and, with RequestAndAnswer, the request body is
    // opened (fresh, authentic, never seen before) before the handler runs.
    void securedRoute(Method method, const std::string& pattern, Sealed sealed,
                      ManagerHandler handler);
    // A route that writes its own response (pictures); `pattern` is the full path.
    void rawRoute(Method method, const std::string& pattern, RawHandler handler);

    // Adds manager and secured routes whose handlers are methods of `routes`,
    // one object a feature keeps its store and settings in; each handler
    // holds a share of it.
    template <class Routes>
    BoundRoutes<Routes> bind(std::shared_ptr<Routes> routes) {
        return BoundRoutes<Routes>(*this, std::move(routes));
    }

  private:
    void add(Method method, const std::string& fullPattern, RawHandler handler);
    void addManager(Method method, const std::string& pattern, std::optional<Sealed> sealed,
                    ManagerHandler handler);

    httplib::Server& server_;
    BackendServices& services_;
};

template <class Routes>
class BoundRoutes {
  public:
    using Handler = Reply (Routes::*)(const ManagerRequest&);

    BoundRoutes(Router& router, std::shared_ptr<Routes> routes)
        : router_(router), routes_(std::move(routes)) {}

    void manager(Router::Method method, const std::string& pattern, Handler handler) {
        router_.managerRoute(method, pattern, bind(handler));
    }
    void secured(Router::Method method, const std::string& pattern, Router::Sealed sealed,
                 Handler handler) {
        router_.securedRoute(method, pattern, sealed, bind(handler));
    }

  private:
    Router::ManagerHandler bind(Handler handler) const {
        return [routes = routes_, handler](const ManagerRequest& request) {
            return ((*routes).*handler)(request);
        };
    }

    Router& router_;
    std::shared_ptr<Routes> routes_;
};

}  // namespace agent_backend
