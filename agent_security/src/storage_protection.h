// Protection of values that the console stores on disk (the session token
// and the shared key): AES-256-GCM under the per-user storage key. The stored
// form is "v1:" followed by the AES-GCM text, so the format can change later
// without misreading old values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agent_security {

// nullopt when the storage key can be neither read nor created.
std::optional<std::string> protectValue(std::string_view value);

// The original value; "" for anything altered, truncated, protected under
// another key or without a key file. Never creates the key file.
std::string unprotectValue(std::string_view stored);

}  // namespace agent_security
