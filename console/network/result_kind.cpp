/*
 * Checks a result against the kind its operation expects, and names that kind for error messages.
 * There is one check for built JSON and one for fast-parsed JSON; the second reads just the
 * value's type tag and falls back to the first when there is no view. Both must give the same
 * verdict, so a new kind needs a case in both switches and in the name function.
 */
#include "network/result_kind.h"

namespace agent {

bool isKindOrNull(const Json& value, ResultKind kind) {
    if (value.is_null()) return true;
    switch (kind) {
        case ResultKind::Any:
            return true;
        case ResultKind::List:
            return value.is_array();
        case ResultKind::Object:
            return value.is_object();
        case ResultKind::Boolean:
            return value.is_boolean();
        case ResultKind::Text:
            return value.is_string();
        case ResultKind::Integer:
            // True for signed and unsigned whole numbers, but not for 5.0, which is floating and
            // passes as Number alone.
            return value.is_number_integer();
        case ResultKind::Number:
            return value.is_number();
    }
    // Reached just for a value outside the enumerators. Without a default case, the compiler can
    // warn when a new kind is not handled.
    return false;
}

bool isKindOrNull(const LazyJson& value, ResultKind kind) {
    const JsonView view = value.view();
    // No view means the value is either already built or absent. An absent value is refused even
    // for Any, unlike a JSON null.
    if (!view.present()) return value.has_value() && isKindOrNull(*value, kind);
    using Kind = JsonView::Kind;
    switch (view.kind()) {
        case Kind::Null:
            return true;
        case Kind::Array:
            return kind == ResultKind::Any || kind == ResultKind::List;
        case Kind::Object:
            return kind == ResultKind::Any || kind == ResultKind::Object;
        case Kind::Boolean:
            return kind == ResultKind::Any || kind == ResultKind::Boolean;
        case Kind::String:
            return kind == ResultKind::Any || kind == ResultKind::Text;
        // The parser tells signed from unsigned integers; both count as Integer and as Number, to
        // match the check on built JSON.
        case Kind::Integer:
        case Kind::Unsigned:
            return kind == ResultKind::Any || kind == ResultKind::Integer ||
                   kind == ResultKind::Number;
        case Kind::Floating:
            return kind == ResultKind::Any || kind == ResultKind::Number;
    }
    return false;
}

// Worded with its article to end a sentence, as in "the decrypted result is not a list".
const char* resultKindName(ResultKind kind) {
    switch (kind) {
        case ResultKind::Any:
            return "any value";
        case ResultKind::List:
            return "a list";
        case ResultKind::Object:
            return "an object";
        case ResultKind::Boolean:
            return "a boolean";
        case ResultKind::Text:
            return "a text";
        case ResultKind::Integer:
            return "an integer";
        case ResultKind::Number:
            return "a number";
    }
    return "?";
}

}  // namespace agent
