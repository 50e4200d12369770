// What every console fuzz target shares: a quiet process with a session key
// in place, and response bodies made the way the transport makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "network/http_response.h"
#include "network/result_kind.h"

namespace agent::fuzz {

// Silences logging and debug prints (their text is still formatted) and
// stores a shared session key, so secured answers can be opened. Call once,
// from LLVMFuzzerInitialize.
void prepareConsole();

// Stops like a crash when the session was ended or its key changed. The
// targets never decode a 401 or 441 refusal, so nothing they feed a decoder
// may sign out.
void checkSessionKept();

// The session key prepareConsole stored (Base64 of 32 bytes).
const char* sessionKey();

// The body of an answer declared as JSON, parsed as the transport parses it;
// none when the transport would refuse the text (the operation fails before
// any decoder runs).
std::optional<HttpBody> jsonBody(const std::uint8_t* data, std::size_t size);

// Every kind of result an operation can expect, chosen by one input byte.
ResultKind resultKindFrom(std::uint8_t byte);

}  // namespace agent::fuzz
