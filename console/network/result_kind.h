// The kind of result an operation expects. A result is accepted when it is
// of that kind or null; anything else ends the operation with an error.
#pragma once

#include "json/json.h"

namespace agent {

enum class ResultKind { Any, List, Object, Boolean, Text, Integer, Number };

// True when `value` is null or of `kind`.
bool isKindOrNull(const Json& value, ResultKind kind);

const char* resultKindName(ResultKind kind);

}  // namespace agent
