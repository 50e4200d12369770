#pragma once

#include <cstddef>
#include <string>

namespace agent_backend {

// Lowercase hexadecimal of `bytes` cryptographically random bytes (safe in
// URL paths and headers). Throws std::runtime_error if the generator fails.
std::string randomHex(std::size_t bytes);

}  // namespace agent_backend
