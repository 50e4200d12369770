#include "backend_client.h"

#include <chrono>

std::string ApiAnswer::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// The body may be null or any other JSON value, so each step is checked before the next;
// contains() comes first because looking up a missing key in a const object is not allowed.
std::string ApiAnswer::message() const {
    return body.is_object() && body.contains("message") && body["message"].is_string()
               ? body["message"].get<std::string>()
               : std::string();
}

namespace {

ApiAnswer toAnswer(const httplib::Result& result) {
    ApiAnswer answer;
    // Without a response the answer keeps its defaults, so callers recognise a transport error by
    // status 0.
    if (!result) return answer;
    answer.status = result->status;
    answer.text = result->body;
    answer.headers = result->headers;
    // With exceptions turned off, text that is not JSON parses to a discarded value. It is
    // replaced by null, so that in an ApiAnswer null is the one sign of a body that could not be
    // read.
    answer.body = Json::parse(result->body, nullptr, false);
    if (answer.body.is_discarded()) answer.body = nullptr;
    return answer;
}

// The text, a hyphen, the timestamp and the suffix are hashed as one string: "abc" with timestamp
// 5 and suffix "AgS" gives the SHA-256 of "abc-5AgS". Both envelope hashes use this form, so a
// changed timestamp breaks both.
std::string hashOf(const std::string& text, std::int64_t ts, const std::string& suffix) {
    return agent_crypto::sha256Hex(text + "-" + std::to_string(ts) + suffix);
}

}  // namespace

std::unique_ptr<httplib::SSLClient> verifiedClient(const std::string& host, int port,
                                                   const std::string& caFile) {
    auto client = std::make_unique<httplib::SSLClient>(host, port);
    client->set_ca_cert_path(caFile.c_str());
    client->enable_server_certificate_verification(true);
    // Both timeouts are in seconds.
    client->set_connection_timeout(10);
    client->set_read_timeout(30);
    return client;
}

ApiAnswer send(httplib::SSLClient& client, const std::string& method, const std::string& path,
               const std::string& body, const std::string& contentType, const std::string& token,
               const httplib::Headers& extraHeaders) {
    httplib::Headers headers = extraHeaders;
    // An empty token sends no Authorization header at all, which is how requests without a session
    // are made.
    if (!token.empty()) headers.emplace("Authorization", "MgrAgent " + token);
    // A GET ignores the body and content type. Any method name other than GET, PUT and DELETE ends
    // up as a POST below.
    if (method == "GET") return toAnswer(client.Get(path.c_str(), headers));
    if (method == "PUT")
        return toAnswer(client.Put(path.c_str(), headers, body, contentType.c_str()));
    if (method == "DELETE") {
        return toAnswer(client.Delete(path.c_str(), headers, body, contentType.c_str()));
    }
    return toAnswer(client.Post(path.c_str(), headers, body, contentType.c_str()));
}

ApiAnswer postJson(httplib::SSLClient& client, const std::string& path, const Json& body,
                   const std::string& token) {
    return send(client, "POST", path, body.dump(), "application/json", token);
}

ApiAnswer get(httplib::SSLClient& client, const std::string& path, const std::string& token) {
    return send(client, "GET", path, {}, {}, token);
}

ApiAnswer upload(httplib::SSLClient& client, const httplib::MultipartFormDataItems& parts) {
    return toAnswer(client.Post("/api/upload", parts));
}

LoginAttempt login(httplib::SSLClient& client, const std::string& account,
                   const std::string& password) {
    LoginAttempt attempt;
    // The pair is returned with the answer because its private half is needed afterwards to derive
    // the shared key.
    attempt.keys = agent_crypto::generateX25519().value();
    attempt.answer = postJson(client, "/api/login/mgr",
                              Json{{"account", account},
                                   {"password", password},
                                   {"accessKey", agent_crypto::publicKeyBase64(attempt.keys)}});
    return attempt;
}

// Both pairs are dropped afterwards, so the key belongs to no session of the back end.
std::string newSharedKey() {
    const auto own = agent_crypto::generateX25519().value();
    const auto peer = agent_crypto::generateX25519().value();
    return agent_crypto::deriveSharedKeyBase64(own, agent_crypto::publicKeyBase64(peer)).value();
}

std::optional<std::string> sharedKeyOf(const LoginAttempt& attempt) {
    const Json& body = attempt.answer.body;
    // A refused login has a null result and ends here with nullopt, before any key is derived.
    if (!body.is_object() || !body["result"].is_object() ||
        !body["result"]["accessKey"].is_string()) {
        return std::nullopt;
    }
    return agent_crypto::deriveSharedKeyBase64(attempt.keys,
                                               body["result"]["accessKey"].get<std::string>());
}

// Returns nullopt only when the login or the key derivation fails. A refused pairing still gives a
// session, with the refusal in pairAnswer, so a caller that depends on pairing must look there.
std::optional<SignedIn> signIn(httplib::SSLClient& client, const std::string& account,
                               const std::string& password) {
    const LoginAttempt attempt = login(client, account, password);
    const auto key = sharedKeyOf(attempt);
    if (attempt.answer.status != 200 || !key) return std::nullopt;
    SignedIn session;
    session.token = attempt.answer.body["result"]["token"].get<std::string>();
    session.sharedKey = *key;
    session.challenge =
        agent_crypto::aesGcmDecrypt(attempt.answer.body["result"]["diff"].get<std::string>(), *key);
    // The hash has 64 hex digits and the first 36 are used. As login() makes a new key pair each
    // time, the text differs from one sign-in to the next.
    session.originText =
        agent_crypto::sha256Hex(agent_crypto::publicKeyBase64(attempt.keys)).substr(0, 36);
    session.pairAnswer =
        postJson(client, "/manager/pair",
                 Json{{"origin", session.challenge},
                      {"newSecret", agent_crypto::aesGcmEncrypt(session.originText, *key)}},
                 session.token);
    return session;
}

std::optional<std::string> openSecuredResult(const Json& result, const std::string& sharedKey,
                                             const std::string& suffix) {
    if (!result.is_object() || !result["data"].is_string() || !result["signature"].is_string() ||
        !result["signWrap"].is_string() || !result["timestamp"].is_number_integer()) {
        return std::nullopt;
    }
    const auto ts = result["timestamp"].get<std::int64_t>();
    const auto data = result["data"].get<std::string>();
    // The hash over the encrypted data is compared first, so altered data or a wrong timestamp is
    // rejected before decryption. The second hash then covers the plaintext, and an empty
    // plaintext counts as a failed decryption.
    if (hashOf(data, ts, suffix) != result["signWrap"].get<std::string>()) return std::nullopt;
    const std::string plain = agent_crypto::aesGcmDecrypt(data, sharedKey);
    if (plain.empty() || hashOf(plain, ts, suffix) != result["signature"].get<std::string>()) {
        return std::nullopt;
    }
    return plain;
}

Json sealRequest(const Json& payload, const std::string& sharedKey, std::int64_t timestampMs,
                 const std::string& suffix) {
    return sealPlaintext(payload.dump(), sharedKey, timestampMs, suffix);
}

Json sealPlaintext(const std::string& plain, const std::string& sharedKey, std::int64_t timestampMs,
                   const std::string& suffix) {
    const std::string data = agent_crypto::aesGcmEncrypt(plain, sharedKey);
    return Json{{"timestamp", timestampMs},
                {"signature", hashOf(plain, timestampMs, suffix)},
                {"data", data},
                {"signWrap", hashOf(data, timestampMs, suffix)}};
}

std::int64_t currentTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SignedInClient::SignedInClient(std::unique_ptr<httplib::SSLClient> client,
                               const std::string& account, const std::string& password)
    : client_(std::move(client)) {
    // Uses client_ because the parameter has already been moved from and is null. If the sign-in
    // fails, session_ keeps its empty token and ok() returns false.
    if (auto session = signIn(*client_, account, password)) session_ = std::move(*session);
}

ApiAnswer SignedInClient::call(const std::string& method, const std::string& path, const Json& body,
                               bool withToken, const httplib::Headers& extraHeaders) {
    return send(*client_, method, "/manager/" + path, body.is_null() ? "" : body.dump(),
                "application/json", withToken ? session_.token : std::string(), extraHeaders);
}

ApiAnswer SignedInClient::callSealed(const std::string& method, const std::string& path,
                                     const Json& payload) {
    // The envelope is stamped at each call, so repeating a call sends a new timestamp and new
    // hashes.
    return call(method, path, sealRequest(payload, session_.sharedKey, currentTimeMs()));
}

// Failure is a discarded value and not null, because null can be a genuine decrypted result.
// Callers test it with is_discarded().
Json SignedInClient::opened(const ApiAnswer& answer) const {
    if (!answer.body.is_object()) return Json(Json::value_t::discarded);
    const auto plain = openSecuredResult(answer.body["result"], session_.sharedKey);
    return plain ? Json::parse(*plain, nullptr, false) : Json(Json::value_t::discarded);
}

Json SignedInClient::securedResult(const std::string& method, const std::string& path,
                                   const Json& body) {
    const ApiAnswer answer = call(method, path, body);
    if (answer.status != 200) return Json(Json::value_t::discarded);
    return opened(answer);
}
