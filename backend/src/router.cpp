/*
 * Connects feature handlers to the HTTP library and gives their answers and failures one common
 * form. Each route is registered with a wrapper that runs the handler inside guarded, which turns
 * exceptions into error envelopes. Public and manager routes also limit the body size and pass the
 * handler's Reply to sendReply, which builds the envelope and, for secured replies, wraps the
 * result with the session's key. Manager routes first resolve the token to an active session,
 * which the handler then gets through ManagerRequest. Raw routes write their own response.
 */
#include "router.h"

#include <httplib.h>

#include <cstdio>

#include "api_error.h"
#include "backend_services.h"
#include "envelope.h"
#include "request_trace.h"
#include "time_text.h"

namespace agent_backend {
namespace {

// The trailing space belongs to the prefix, so cutting off its length leaves just the token.
constexpr std::string_view kTokenScheme = "MgrAgent ";
// Distinct from 401, so a client can tell a replaced session from an expired or missing one.
constexpr int kSessionReplacedStatus = 441;

void sendFailure(httplib::Response& response, int status, std::string_view message) {
    response.status = status;
    response.set_content(errorEnvelopeText(status, message), std::string(kJsonContentType));
}

// Runs a handler so that nothing it throws reaches the HTTP library: an
// ApiError becomes its envelope, anything else a logged 500.
template <class Body>
void guarded(const httplib::Request& request, httplib::Response& response, Body body) {
    try {
        body();
    } catch (const ApiError& error) {
        // An ApiError's text is meant for the client and is sent as it is. The text of other
        // exceptions goes only to standard error, while the client gets the general busy message.
        sendFailure(response, error.httpStatus(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "agent-backend: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), error.what());
        sendFailure(response, 500, messages::kBusy);
    } catch (...) {
        sendFailure(response, 500, messages::kBusy);
    }
}

// A body of exactly the limit passes. The library has already read the body by now, so this spares
// the parsing and the handler's work, not the transfer.
void checkBodySize(const httplib::Request& request, std::size_t limit) {
    if (request.body.size() > limit) throw ApiError(413, messages::kTooLarge);
}

void sendReply(Reply reply, httplib::Response& response, const Session* session,
               const BackendServices& services) {
    Json result = std::move(reply.result);
    if (reply.secured) {
        // Public routes pass no session, so a secured reply from one ends here as 403, as does one
        // for a session that has no shared key yet. Throwing before the response is touched leaves
        // guarded a clean one to fill.
        if (!session || !session->sharedKey) throw ApiError(403, messages::kNotPaired);
        result = services.secureEnvelope.wrap(result, *session->sharedKey, nowMs());
    }
    // The HTTP status and the envelope's code are separate: okWithCode changes only the latter.
    response.status = reply.httpStatus;
    // Answers carry tokens and keys: no cache may keep them.
    response.set_header("Cache-Control", "no-store");
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(dumpJson(makeEnvelope(reply.code, reply.message, reply.success,
                                               std::move(result), nowMs())),
                         std::string(kJsonContentType));
}

}  // namespace

Reply Reply::ok(Json result) {
    Reply reply;
    reply.result = std::move(result);
    return reply;
}

Reply Reply::okWithCode(int code, Json result) {
    Reply reply;
    reply.code = code;
    reply.result = std::move(result);
    return reply;
}

// Only marks the reply. The wrapping waits for sendReply, which knows the session and its key.
Reply Reply::secure(Json result) {
    Reply reply;
    reply.result = std::move(result);
    reply.secured = true;
    return reply;
}

// For handlers that return a refusal instead of throwing ApiError; the status is repeated as the
// envelope's code.
Reply Reply::failure(int httpStatus, std::string_view message) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.code = httpStatus;
    reply.message = std::string(message);
    reply.success = false;
    return reply;
}

Json parseJsonObject(std::string_view body) {
    // The last argument turns off parse exceptions, so broken or empty text comes back as a
    // discarded value. Valid JSON that is not an object, such as [1], is refused with the same
    // 400.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw ApiError(400, messages::kBadJson);
    return json;
}

// An empty string passes, since only presence and type are checked. The error names the key so the
// caller can see which field is wrong.
std::string requireText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw ApiError(400, std::string(messages::kBadParameter) + "：" + key);
    }
    return it->get<std::string>();
}

ManagerRequest::ManagerRequest(const httplib::Request& h, const Session& s,
                               const BackendServices& services)
    : http(h), session(s), services_(services) {}

Json ManagerRequest::jsonBody() const {
    return parseJsonObject(http.body);
}

Json ManagerRequest::securedBody() const {
    // Checked before parsing, so an unpaired session gets 403 whatever its body holds.
    if (!session.sharedKey) throw ApiError(403, messages::kNotPaired);
    const Json body = parseJsonObject(http.body);
    auto opened = services_.secureEnvelope.open(body, *session.sharedKey, nowMs());
    if (opened.payload) return std::move(*opened.payload);
    switch (opened.refusal) {
        case SecureEnvelope::Refusal::Stale:
            throw ApiError(400, messages::kStaleSecureRequest);
        case SecureEnvelope::Refusal::Malformed:
            throw ApiError(400, messages::kBadJson);
        // Every other refusal shares one answer, which does not tell the client the exact reason.
        default:
            throw ApiError(400, messages::kBadSecureRequest);
    }
}

Router::Router(httplib::Server& server, BackendServices& services)
    : server_(server), services_(services) {}

void Router::add(Method method, const std::string& fullPattern, RawHandler handler) {
    switch (method) {
        case Method::Get:
            server_.Get(fullPattern, std::move(handler));
            break;
        case Method::Post:
            server_.Post(fullPattern, std::move(handler));
            break;
        case Method::Put:
            server_.Put(fullPattern, std::move(handler));
            break;
        case Method::Delete:
            server_.Delete(fullPattern, std::move(handler));
            break;
    }
}

// The pattern is used without a prefix, and neither a body limit nor a success envelope is
// applied. Exceptions still become error envelopes.
void Router::rawRoute(Method method, const std::string& pattern, RawHandler handler) {
    add(method, pattern,
        [handler = std::move(handler)](const httplib::Request& request,
                                       httplib::Response& response) {
            guarded(request, response, [&] { handler(request, response); });
        });
}

void Router::publicRoute(Method method, const std::string& pattern, PublicHandler handler,
                         std::size_t bodyLimit) {
    // The handler captures a pointer to the services rather than the Router itself, so it does not
    // need the Router later, but the services must outlive the server's handlers.
    add(method, "/api/" + pattern,
        [services = &services_, handler = std::move(handler), bodyLimit](
            const httplib::Request& request, httplib::Response& response) {
            guarded(request, response, [&] {
                checkBodySize(request, bodyLimit);
                sendReply(handler(request), response, nullptr, *services);
            });
        });
}

void Router::managerRoute(Method method, const std::string& pattern, ManagerHandler handler) {
    add(method, "/manager/" + pattern,
        [services = &services_, handler = std::move(handler)](const httplib::Request& request,
                                                              httplib::Response& response) {
            guarded(request, response, [&] {
                const std::string authorization = request.get_header_value("Authorization");
                // The "<=" also refuses a header that holds the scheme and no token: "MgrAgent "
                // has 9 characters, so at least 10 are needed. A missing header reads as empty
                // text and fails here too. The comparison is case-sensitive.
                if (authorization.size() <= kTokenScheme.size() ||
                    authorization.compare(0, kTokenScheme.size(), kTokenScheme) != 0) {
                    throw ApiError(401, messages::kNotSignedIn);
                }
                const auto lookup = services->sessions.find(
                    std::string_view(authorization).substr(kTokenScheme.size()));
                // Tested before the general check below, which would otherwise answer a replaced
                // session with 401.
                if (lookup.state == TokenState::Replaced) {
                    throw ApiError(kSessionReplacedStatus, messages::kSessionReplaced);
                }
                if (lookup.state != TokenState::Active)
                    throw ApiError(401, messages::kSessionExpired);
                // Set as soon as the session is known to be active, so the request log can name
                // the account even when the size check or the handler fails afterwards.
                currentRequestTrace().userId = std::to_string(lookup.session->accountId);
                // Placed after the session checks, so an oversized request without a valid token
                // gets 401, not 413.
                checkBodySize(request, kJsonBodyLimit);
                // The session goes to sendReply as well, because a secured reply needs its shared
                // key.
                sendReply(handler(ManagerRequest(request, *lookup.session, *services)), response,
                          &*lookup.session, *services);
            });
        });
}

}  // namespace agent_backend
