#pragma once

#include <httplib.h>

#include <QDebug>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "crypto_core.h"

using Json = nlohmann::ordered_json;

// So that QCOMPARE shows JSON values when they differ.
inline QDebug operator<<(QDebug debug, const Json& value) {
    return debug << QString::fromStdString(value.dump());
}

// One answer of the back end; `body` is null when the text is not JSON.
struct ApiAnswer {
    int status = 0;  // 0: no answer (transport error)
    std::string text;
    Json body;
    httplib::Headers headers;

    std::string header(const std::string& name) const;
    std::string message() const;
};

// A client that trusts only the CA in `caFile` and verifies the host name.
std::unique_ptr<httplib::SSLClient> verifiedClient(const std::string& host, int port,
                                                   const std::string& caFile);

ApiAnswer send(httplib::SSLClient& client, const std::string& method, const std::string& path,
               const std::string& body = {}, const std::string& contentType = "application/json",
               const std::string& token = {}, const httplib::Headers& extraHeaders = {});
ApiAnswer postJson(httplib::SSLClient& client, const std::string& path, const Json& body,
                   const std::string& token = {});
ApiAnswer get(httplib::SSLClient& client, const std::string& path, const std::string& token = {});
// A multipart upload to "/api/upload", as the console sends pictures.
ApiAnswer upload(httplib::SSLClient& client, const httplib::MultipartFormDataItems& parts);

// A login as the console sends it, with a fresh X25519 key pair.
struct LoginAttempt {
    ApiAnswer answer;
    agent_crypto::X25519KeyPair keys;
};
LoginAttempt login(httplib::SSLClient& client, const std::string& account,
                   const std::string& password);

// A shared key as a key agreement makes it, between two fresh key pairs.
std::string newSharedKey();

// The shared key the console derives from a successful login's "accessKey".
std::optional<std::string> sharedKeyOf(const LoginAttempt& attempt);

// The console's whole sign-in: login, derive the key, decrypt the challenge,
// pair with a fresh random origin text.
struct SignedIn {
    std::string token;
    std::string sharedKey;
    std::string challenge;
    std::string originText;
    ApiAnswer pairAnswer;
};
std::optional<SignedIn> signIn(httplib::SSLClient& client, const std::string& account,
                               const std::string& password);

// Verifies and decrypts a secured result as the console does: signWrap over
// data, decryption, signature over the plaintext. nullopt if anything fails.
std::optional<std::string> openSecuredResult(const Json& result, const std::string& sharedKey,
                                             const std::string& suffix = "AgS");

// A request body sealed in the secure envelope as the console seals it.
Json sealRequest(const Json& payload, const std::string& sharedKey, std::int64_t timestampMs,
                 const std::string& suffix = "AgS");

// The same for a plaintext given as text, whatever it holds.
Json sealPlaintext(const std::string& plain, const std::string& sharedKey, std::int64_t timestampMs,
                   const std::string& suffix = "AgS");

// The milliseconds since the epoch, as the console stamps an envelope.
std::int64_t currentTimeMs();

// A console's signed-in, paired session over its own connection: what every
// back-end test uses to call the manager API.
class SignedInClient {
  public:
    // Signs in and pairs; ok() tells whether that worked.
    SignedInClient(std::unique_ptr<httplib::SSLClient> client, const std::string& account,
                   const std::string& password);

    bool ok() const { return !session_.token.empty(); }
    const SignedIn& session() const { return session_; }
    const std::string& token() const { return session_.token; }
    httplib::SSLClient& client() { return *client_; }

    // `path` is relative to "/manager/"; a null body sends none.
    ApiAnswer call(const std::string& method, const std::string& path, const Json& body = nullptr,
                   bool withToken = true, const httplib::Headers& extraHeaders = {});
    // Sends `payload` sealed in the secure envelope.
    ApiAnswer callSealed(const std::string& method, const std::string& path, const Json& payload);

    // The decrypted result of a secured answer; discarded when it does not open.
    Json opened(const ApiAnswer& answer) const;
    // The result of a successful secured call, or discarded.
    Json securedResult(const std::string& method, const std::string& path,
                       const Json& body = nullptr);

  private:
    std::unique_ptr<httplib::SSLClient> client_;
    SignedIn session_;
};
