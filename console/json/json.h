// The JSON value type of bodies and entities, and the one place JSON text is
// parsed. Bodies keep their key order, hence the ordered flavour.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "json/decode_error.h"

namespace agent {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects that parseJson accepts. Real bodies
// stay far below it; the limit keeps hostile input from exhausting the stack
// of the recursive operations (dump, copy, compare) done on parsed values.
inline constexpr int kMaxJsonDepth = 64;

// Parses JSON text. Throws DecodeError for invalid text and for nesting
// deeper than kMaxJsonDepth.
Json parseJson(std::string_view text);

// Compact JSON text; invalid UTF-8 in strings is replaced instead of throwing.
std::string dumpJson(const Json& value);

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace agent
