// The console's decoding of answers: any body declared as JSON, with any
// status the decoders meet, through the plain, the secured and the error
// decoder. A decoding fault must end as DecodeError (the operation's
// failure); anything else escaping, a crash or undefined behaviour is a
// finding.
#include <QUrl>
#include <array>
#include <cstddef>
#include <cstdint>

#include "console_fuzz_environment.h"
#include "network/http_decoder.h"

namespace {

using agent::DecodeError;
using agent::HttpDecoder;
using agent::HttpError;
using agent::HttpResponse;
using agent::Resp;

// 401 and 441 end the session by design; their handling has tests of its
// own and would only sign this process out.
constexpr std::array kStatuses = {200, 201, 204, 299, 302, 400, 403, 404, 413, 429, 500, 0};

void use(const Resp& resp) {
    // The debug text walks every field, the result included.
    (void)resp.debugText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    agent::fuzz::prepareConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const agent::ResultKind kind = agent::fuzz::resultKindFrom(data[0]);
    const int status = kStatuses[(data[0] >> 3) % kStatuses.size()];
    std::optional<agent::HttpBody> body = agent::fuzz::jsonBody(data + 1, size - 1);
    if (!body) return 0;

    const HttpResponse response{
        status, QUrl(QStringLiteral("https://localhost/api/fuzz")), std::move(*body), {}};
    const bool success = status >= 200 && status <= 299;
    if (success) {
        try {
            use(HttpDecoder::decodeRespond(response, kind));
        } catch (const DecodeError&) {
        }
        try {
            use(HttpDecoder::decodeDecryptRespond(response, kind));
        } catch (const DecodeError&) {
        }
    } else {
        try {
            use(HttpDecoder::decodeRequestError(HttpError{QStringLiteral("refused"), response}));
        } catch (const DecodeError&) {
        }
    }
    agent::fuzz::checkSessionKept();
    return 0;
}
