// Route registration for feature files. A feature adds its operations with
// publicRoute (under "/api/") or managerRoute (under "/manager/", behind the
// "MgrAgent" token check) and answers with a Reply; the router turns it into
// the envelope, wraps secured results, maps ApiError and any other exception
// to a failed envelope, and enforces the body size limits.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages.h"
#include "session_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace agent_backend {

struct BackendServices;
using Json = nlohmann::ordered_json;

inline constexpr std::size_t kJsonBodyLimit = 1024 * 1024;
inline constexpr std::size_t kUploadBodyLimit = 12 * 1024 * 1024;

struct Reply {
    int httpStatus = 200;
    int code = 200;
    std::string message = std::string(messages::kOk);
    bool success = true;
    Json result = nullptr;
    // The result travels inside the secure envelope (manager routes only).
    bool secured = false;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply ok(Json result = nullptr);
    // A successful answer whose envelope code is not 200 (201: activate first).
    static Reply okWithCode(int code, Json result);
    static Reply secure(Json result);
    static Reply failure(int httpStatus, std::string_view message);
};

// Parses a JSON object body; throws ApiError 400 for anything else.
Json parseJsonObject(std::string_view body);
// A text member; throws ApiError 400 naming the key when it is missing or not
// a text.
std::string requireText(const Json& object, const char* key);

class ManagerRequest {
  public:
    ManagerRequest(const httplib::Request& http, const Session& session,
                   const BackendServices& services);

    const httplib::Request& http;
    const Session& session;

    // The plain JSON object body.
    Json jsonBody() const;
    // The plaintext of a secured request body, verified and decrypted with the
    // session's key; throws ApiError (400, or 403 without a paired key).
    Json securedBody() const;

  private:
    const BackendServices& services_;
};

// Handlers keep no reference to the Router: it may be a temporary.
class Router {
  public:
    enum class Method { Get, Post, Put, Delete };
    using PublicHandler = std::function<Reply(const httplib::Request&)>;
    using ManagerHandler = std::function<Reply(const ManagerRequest&)>;
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    Router(httplib::Server& server, BackendServices& services);

    // `pattern` is a regular expression for the path after "/api/".
    void publicRoute(Method method, const std::string& pattern, PublicHandler handler,
                     std::size_t bodyLimit = kJsonBodyLimit);
    // `pattern` is a regular expression for the path after "/manager/".
    void managerRoute(Method method, const std::string& pattern, ManagerHandler handler);
    // A route that writes its own response (pictures); `pattern` is the full path.
    void rawRoute(Method method, const std::string& pattern, RawHandler handler);

  private:
    void add(Method method, const std::string& fullPattern, RawHandler handler);

    httplib::Server& server_;
    BackendServices& services_;
};

}  // namespace agent_backend
