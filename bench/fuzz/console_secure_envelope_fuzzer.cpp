// The console's secure envelope in both directions.
//
// Answers: a payload sealed as the back end seals it (any bytes, any
// timestamp) must open to that payload, and the same envelope with one field
// altered must never open. Requests: any JSON body wrapped by RequestSecret
// must open again to the same body with the same key. Malformed envelopes
// reach the same code through the response target.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console_fuzz_environment.h"
#include "core/session_store.h"
#include "entity/secret_respond_entity.h"
#include "json/json_convert.h"
#include "network/request_secret.h"
#include "network/secret_hash.h"
#include "network/secret_validation.h"

namespace {

using agent::DecodeError;
using agent::Json;
using agent::ResultKind;
using agent::SecretRespondEntity;

enum class Mode { Seal, Tamper, Request, kMaxValue = Request };
enum class Altered { Data, Signature, SignWrap, Timestamp, kMaxValue = Timestamp };

SecretRespondEntity seal(const QByteArray& plaintext, qint64 timestamp) {
    const QString text = QString::fromUtf8(plaintext);
    SecretRespondEntity envelope;
    envelope.data = agent::SessionStore::currentCrypt()->encryptString(text);
    envelope.signature = QString::fromLatin1(agent::secretHash(text.toUtf8(), timestamp));
    envelope.signWrap = QString::fromLatin1(agent::secretHash(envelope.data->toUtf8(), timestamp));
    envelope.timestamp = timestamp;
    return envelope;
}

// One character changed to another: `at` picks the position, `flip` (not
// zero) the bits that change.
QString alteredText(const QString& text, std::uint32_t at, std::uint8_t flip) {
    QString changed = text;
    if (changed.isEmpty()) return QStringLiteral("A");
    QChar& character = changed[qsizetype(at % std::uint32_t(changed.size()))];
    character = QChar(static_cast<char16_t>(character.unicode() ^ flip));
    return changed;
}

// What the console makes of a payload: its JSON value, or the bare text.
Json expectedPayload(const QByteArray& plaintext) {
    const std::string text = plaintext.toStdString();
    try {
        return agent::parseJson(text);
    } catch (const DecodeError&) {
        return Json(text);
    }
}

void checkSealed(FuzzedDataProvider& input, ResultKind kind, bool tamper) {
    const auto timestamp = input.ConsumeIntegral<qint64>();
    const auto altered = input.ConsumeEnum<Altered>();
    const auto at = input.ConsumeIntegral<std::uint32_t>();
    const auto flip = input.ConsumeIntegralInRange<std::uint8_t>(1, 0x7f);
    const auto otherTimestamp = input.ConsumeIntegral<qint64>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QByteArray plaintext = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUtf8();
    if (plaintext.isEmpty()) return;  // the empty text is the decryption failure
    // The native library takes NUL-terminated texts; a JSON payload holds
    // its NULs escaped.
    if (plaintext.contains('\0')) return;
    SecretRespondEntity envelope = seal(plaintext, timestamp);
    if (tamper) {
        switch (altered) {
            case Altered::Data:
                envelope.data = alteredText(*envelope.data, at, flip);
                break;
            case Altered::Signature:
                envelope.signature = alteredText(*envelope.signature, at, flip);
                break;
            case Altered::SignWrap:
                envelope.signWrap = alteredText(*envelope.signWrap, at, flip);
                break;
            case Altered::Timestamp:
                if (otherTimestamp == timestamp) return;
                envelope.timestamp = otherTimestamp;
                break;
        }
    }
    agent::LazyJson opened;
    try {
        opened = agent::validateSign(envelope, kind);
    } catch (const DecodeError&) {
        // A payload of another kind, or nested too deeply: refused as a
        // fault. An altered envelope must never get as far as its payload.
        if (tamper) __builtin_trap();
        return;
    }
    if (tamper) {
        if (opened) __builtin_trap();
        return;
    }
    if (!opened || *opened != expectedPayload(plaintext)) __builtin_trap();
}

void checkRequest(FuzzedDataProvider& input) {
    const std::string text = input.ConsumeRemainingBytesAsString();
    Json body;
    try {
        body = agent::parseJson(text);
    } catch (const DecodeError&) {
        return;
    }
    const Json wire = agent::RequestSecret::secret(body);
    const SecretRespondEntity envelope = *agent::jsonConvert().asT<SecretRespondEntity>(wire);
    const agent::LazyJson opened = agent::validateSign(envelope, ResultKind::Any);
    if (!opened || *opened != body) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    agent::fuzz::prepareConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const ResultKind kind = agent::fuzz::resultKindFrom(input.ConsumeIntegral<std::uint8_t>());
    switch (input.ConsumeEnum<Mode>()) {
        case Mode::Seal:
            checkSealed(input, kind, false);
            break;
        case Mode::Tamper:
            checkSealed(input, kind, true);
            break;
        case Mode::Request:
            checkRequest(input);
            break;
    }
    agent::fuzz::checkSessionKept();
    return 0;
}
