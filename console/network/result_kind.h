// The kind of result an operation expects. A result is accepted when it is
// of that kind or null; anything else ends the operation with an error.
#pragma once

#include "json/json.h"
#include "json/lazy_json.h"

namespace agent {

enum class ResultKind { Any, List, Object, Boolean, Text, Integer, Number };

// True when `value` is null or of `kind`.
bool isKindOrNull(const Json& value, ResultKind kind);
// The same for a value that may be fast-parsed, without building it.
bool isKindOrNull(const LazyJson& value, ResultKind kind);

const char* resultKindName(ResultKind kind);

}  // namespace agent
