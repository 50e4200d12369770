// Turns finished HTTP exchanges into Resp. Decoding faults (a body without
// the envelope, a result of the wrong kind, a text body) throw DecodeError;
// the transport turns that into the failure of the operation.
//
// Bodies are never written to the log: plain results may hold the login's
// token, and secured ones decrypt to payloads that must stay out of it.
#pragma once

#include "core/session_store.h"
#include "network/http_response.h"
#include "network/resp.h"
#include "network/result_kind.h"

namespace agent {

class HttpDecoder {
  public:
    // A 2xx answer in the plain envelope, its result checked against `kind`.
    static Resp decodeRespond(const HttpResponse& response, ResultKind kind);

    // A transport failure or a non-2xx answer. No response or a null body
    // gives the busy envelope; 401 signs out at once; 441 first sends a
    // logout request (unless `context` says this is one) and signs out when
    // it completes. Otherwise the body's envelope without its result.
    static Resp decodeRequestError(const HttpError& error, const DecodeContext& context = {});

    // A 2xx answer whose result is a secured envelope: verified and
    // decrypted before it becomes the result. A null result decodes as plain.
    // `sentIn`: the session the request was sent in.
    static Resp decodeDecryptRespond(const HttpResponse& response, ResultKind kind,
                                     SessionStore::Generation sentIn = SessionStore::generation());
};

}  // namespace agent
