/*
 * Puts the process-wide state in place first, the stored share key and the silenced message
 * outputs, because the session check later compares the store with the same constant that was
 * written there.
 */
#include "console_fuzz_environment.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <array>
#include <string_view>

#include "core/session_store.h"
#include "json/debug_print.h"
#include "json/json.h"

namespace agent::fuzz {
namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void prepareConsole() {
    // Every level on, so that each log line's text is built as in a
    // diagnosis run, then dropped.
    QLoggingCategory::setFilterRules(QStringLiteral("*=true"));
    qInstallMessageHandler(dropMessage);
    setDebugPrintSink([](std::string_view) {});
    SessionStore::storeShareKey(QString::fromLatin1(sessionKey()));
}

void checkSessionKept() {
    if (SessionStore::currentShareKey() != QString::fromLatin1(sessionKey())) __builtin_trap();
}

const char* sessionKey() {
    return "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
}

std::optional<HttpBody> jsonBody(const std::uint8_t* data, std::size_t size) {
    HttpBody body;
    // Zero bytes return the default body without reaching the parser, so an empty answer counts as
    // accepted, unlike malformed text.
    if (size == 0) return body;
    body.kind = HttpBody::Kind::Json;
    try {
        body.json = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const DecodeError&) {
        // Only DecodeError becomes none; any other exception leaves this function and reaches the
        // fuzzer.
        return std::nullopt;
    }
    return body;
}

ResultKind resultKindFrom(std::uint8_t byte) {
    static constexpr std::array kinds = {ResultKind::Any,     ResultKind::List, ResultKind::Object,
                                         ResultKind::Boolean, ResultKind::Text, ResultKind::Integer,
                                         ResultKind::Number};
    // The modulo keeps every byte inside the table: 9 % 7 = 2 picks Object.
    return kinds[byte % kinds.size()];
}

}  // namespace agent::fuzz
