/*
 * Registers routes on the HTTP server and wraps their handlers in the steps they share. A public
 * route checks the body size, runs its handler and sends the reply; a manager route first turns
 * the token into a session, and a secured one also needs the session's key and may open a sealed
 * body. Replies become envelope text, sealed when a secured route succeeds. Refusals along the way
 * are thrown as ApiError and become responses in one place, so a failed step ends the request
 * before the handler runs.
 */
#include "http/router.h"

#include <httplib.h>

#include <cstdio>
#include <stdexcept>

#include "features/logcat/redaction.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/bounded_json.h"
#include "http/envelope.h"
#include "http/request_trace.h"
#include "support/settings.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// The trailing space is part of the prefix, so what follows these 9 characters is the token
// itself.
constexpr std::string_view kTokenScheme = "MgrAgent ";
// Not a registered HTTP status: it lets a client tell a replaced session from an expired one,
// which gets 401.
constexpr int kSessionReplacedStatus = 441;

void sendFailure(httplib::Response& response, int status, std::string_view message) {
    response.status = status;
    response.set_content(errorEnvelopeText(status, message), std::string(kJsonContentType));
}

// Runs a handler so that nothing it throws reaches the HTTP library: an
// ApiError becomes its envelope, anything else a logged 500.
template <class Body>
void guarded(const httplib::Request& request, httplib::Response& response, Body body) {
    // ApiError is caught first because its message is meant for the client. The text of other
    // exceptions goes to stderr only, and the client gets the general busy message.
    try {
        body();
    } catch (const ApiError& error) {
        sendFailure(response, error.httpStatus(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "agent-backend: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), error.what());
        sendFailure(response, 500, messages::kBusy);
    } catch (...) {
        sendFailure(response, 500, messages::kBusy);
    }
}

void checkBodySize(const httplib::Request& request, std::size_t limit) {
    // The server's own limit is the larger of the JSON and upload limits, so a route with a
    // smaller one has to check here. A body of exactly `limit` bytes passes.
    if (request.body.size() > limit) throw ApiError(413, messages::kTooLarge);
}

// Takes the text over instead of copying it, as set_content would.
void setJsonBody(httplib::Response& response, std::string text) {
    response.body = std::move(text);
    // set_header adds to a multimap rather than replacing, so an earlier Content-Type, such as one
    // from the reply's headers, would otherwise be sent beside this one.
    const auto [first, last] = response.headers.equal_range("Content-Type");
    response.headers.erase(first, last);
    response.set_header("Content-Type", std::string(kJsonContentType));
}

// A sealed result is written into the answer's text as it is (never built as
// a JSON value and dumped again), and the request log is told what it keeps
// of the answer, so it need not read it again.
std::string sealedAnswerText(const Reply& reply, const std::string& sealingKey,
                             const BackendServices& services) {
    // Sealing and answering each get their own clock reading. Both go to the stored answer, so the
    // log's times match those used for the response.
    const std::int64_t sealedAt = nowMs();
    const SecureEnvelope::Sealed sealed =
        services.secureEnvelope.seal(reply.result, sealingKey, sealedAt);
    const std::int64_t answeredAt = nowMs();
    std::string text =
        envelopeTextAround(reply.code, reply.message, true, sealed.text(), answeredAt);
    RequestTrace& trace = currentRequestTrace();
    trace.storedAnswer =
        storedSealedAnswer(reply.code, reply.message, sealedAt, answeredAt, text.size());
    // The logger uses the stored answer only while the response body still has this size, which
    // drops it if an error handler has replaced the body.
    trace.storedAnswerFor = text.size();
    return text;
}

// `sealingKey`: the session's key on a secured route, null on a plain one.
// Failures stay plain, as the console reads a null result as it is.
void sendReply(Reply reply, httplib::Response& response, const std::string* sealingKey,
               const BackendServices& services) {
    // A mistake in the route, not in the request: guarded turns it into a logged 500.
    if (sealingKey && reply.writeResult)
        throw std::logic_error("a secured route answers with a value, not text");
    std::string text;
    if (sealingKey && reply.success) {
        text = sealedAnswerText(reply, *sealingKey, services);
    } else if (reply.writeResult) {
        text =
            envelopeTextWith(reply.code, reply.message, reply.success, reply.writeResult, nowMs());
    } else {
        // Also the path for a failed reply on a secured route, which therefore leaves unsealed.
        text = dumpJson(makeEnvelope(reply.code, reply.message, reply.success,
                                     std::move(reply.result), nowMs()));
    }
    response.status = reply.httpStatus;
    // Answers carry tokens and keys: no cache may keep them.
    response.set_header("Cache-Control", "no-store");
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    setJsonBody(response, std::move(text));
}

// Returns the session behind the request's token, or throws: 401 for a missing, malformed or
// expired token, 441 for a replaced session.
Session activeSession(const httplib::Request& request, BackendServices& services) {
    const std::string authorization = request.get_header_value("Authorization");
    // With `<=`, a header holding the scheme and no token is refused too.
    if (authorization.size() <= kTokenScheme.size() ||
        authorization.compare(0, kTokenScheme.size(), kTokenScheme) != 0) {
        throw ApiError(401, messages::kNotSignedIn);
    }
    auto lookup =
        services.sessions.find(std::string_view(authorization).substr(kTokenScheme.size()));
    if (lookup.state == TokenState::Replaced) {
        throw ApiError(kSessionReplacedStatus, messages::kSessionReplaced);
    }
    if (lookup.state != TokenState::Active) throw ApiError(401, messages::kSessionExpired);
    return std::move(*lookup.session);
}

// The plaintext of a sealed request body. A body is accepted once in its
// session's lifetime, whatever its timestamp says.
Json openSealedBody(const httplib::Request& request, const Session& session,
                    BackendServices& services) {
    // The caller must have checked that the session has a shared key, as it is dereferenced below.
    // The outer body is plain JSON; the request's real content is inside it.
    const Json body = parseJsonObject(request.body);
    auto opened = services.secureEnvelope.open(body, *session.sharedKey, nowMs());
    if (!opened.payload) {
        switch (opened.refusal) {
            case SecureEnvelope::Refusal::Stale:
                throw ApiError(400, messages::kStaleSecureRequest);
            case SecureEnvelope::Refusal::Malformed:
                throw ApiError(400, messages::kBadJson);
            default:
                throw ApiError(400, messages::kBadSecureRequest);
        }
    }
    if (!opened.payload->is_object()) throw ApiError(400, messages::kBadJson);
    // Asked last, so a body that does not open, or does not hold an object, never reaches the
    // ledger. The text of `data` identifies the body: sending the same text again in one session
    // is refused as repeated.
    switch (
        services.sealedRequests.admit(session.id, body.at("data").get_ref<const std::string&>())) {
        case SealedRequestLedger::Admission::Accepted:
            break;
        case SealedRequestLedger::Admission::Repeated:
            throw ApiError(400, messages::kRepeatedSecureRequest);
        case SealedRequestLedger::Admission::SessionUsedUp:
            throw ApiError(401, messages::kSealedRequestsUsedUp);
        case SealedRequestLedger::Admission::SessionEnded:
            // The session was active when the token was looked up, but may have ended since.
            throw ApiError(401, messages::kSessionExpired);
    }
    return std::move(*opened.payload);
}

}  // namespace

std::size_t uploadBodyLimit(const Settings& settings) {
    // Megabytes to bytes: a setting of 20 gives 20,971,520.
    return static_cast<std::size_t>(settings.uploadMaxRequestMb) << 20;
}

Reply Reply::ok(Json result) {
    Reply reply;
    reply.result = std::move(result);
    return reply;
}

Reply Reply::okText(std::function<void(std::string&)> writeResult) {
    Reply reply;
    reply.writeResult = std::move(writeResult);
    return reply;
}

// Only the envelope's code changes; the HTTP status stays 200.
Reply Reply::okWithCode(int code, Json result) {
    Reply reply;
    reply.code = code;
    reply.result = std::move(result);
    return reply;
}

// The HTTP status doubles as the envelope's code, and the result stays null.
Reply Reply::failure(int httpStatus, std::string_view message) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.code = httpStatus;
    reply.message = std::string(message);
    reply.success = false;
    return reply;
}

Reply Reply::deleted() {
    Reply reply = Reply::ok(true);
    reply.message = std::string(messages::kDeleted);
    return reply;
}

Json parseJsonObject(std::string_view body) {
    Json json = parseBoundedJson(body);
    // A discarded value is the JSON library's mark for a failed parse. Valid JSON that is not an
    // object, such as [1], is refused with the same message.
    if (json.is_discarded() || !json.is_object()) throw ApiError(400, messages::kBadJson);
    return json;
}

// Keeps references to the request and the session, so it must not outlive either. A handler that
// needs them later has to copy what it uses.
ManagerRequest::ManagerRequest(const httplib::Request& h, const Session& s,
                               std::optional<Json> openedBody)
    : http(h), session(s), body_(std::move(openedBody)) {}

const Json& ManagerRequest::jsonBody() const {
    // On a route with a sealed request the body is already filled in, so the sealed text is never
    // parsed as the handler's input. Elsewhere parsing waits until a handler asks, and a handler
    // that never asks accepts any body. The reference returned lives as long as this object.
    if (!body_) body_ = parseJsonObject(http.body);
    return *body_;
}

std::string ManagerRequest::pathPart(std::size_t index) const {
    // Index 0 is the whole matched path, so the first group is 1. An index past the last group
    // gives an empty string.
    return http.matches[index].str();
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

// Adds only the exception handling: no path prefix, token check, body limit of its own or envelope
// around a successful answer.
void Router::rawRoute(Method method, const std::string& pattern, RawHandler handler) {
    add(method, pattern,
        [handler = std::move(handler)](const httplib::Request& request,
                                       httplib::Response& response) {
            guarded(request, response, [&] { handler(request, response); });
        });
}

void Router::publicRoute(Method method, const std::string& pattern, PublicHandler handler,
                         std::size_t bodyLimit) {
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
    addManager(method, pattern, std::nullopt, std::move(handler));
}

void Router::securedRoute(Method method, const std::string& pattern, Sealed sealed,
                          ManagerHandler handler) {
    addManager(method, pattern, sealed, std::move(handler));
}

// Shared by plain and secured manager routes; an empty `sealed` means plain. The order matters:
// token, body size, pairing, opening the body, then the handler.
void Router::addManager(Method method, const std::string& pattern, std::optional<Sealed> sealed,
                        ManagerHandler handler) {
    add(method, "/manager/" + pattern,
        [services = &services_, sealed, handler = std::move(handler)](
            const httplib::Request& request, httplib::Response& response) {
            guarded(request, response, [&] {
                const Session session = activeSession(request, *services);
                // Set as soon as the session is known, so that requests refused by a later step
                // are still logged under their account.
                currentRequestTrace().userId = std::to_string(session.accountId);
                checkBodySize(request, kJsonBodyLimit);
                if (!sealed) {
                    sendReply(handler(ManagerRequest(request, session)), response, nullptr,
                              *services);
                    return;
                }
                // Checked before the handler, so that a session that could not
                // read the answer cannot have changed anything either.
                if (!session.sharedKey) throw ApiError(403, messages::kNotPaired);
                // Stays empty when only the answer is sealed; jsonBody then parses the plain
                // request body.
                std::optional<Json> opened;
                if (*sealed == Sealed::RequestAndAnswer) {
                    opened = openSealedBody(request, session, *services);
                }
                // The temporary ManagerRequest lasts until the handler returns, and the local
                // session until the reply is sent, so the references and the key pointer stay
                // valid throughout.
                sendReply(handler(ManagerRequest(request, session, std::move(opened))), response,
                          &*session.sharedKey, *services);
            });
        });
}

}  // namespace agent_backend
