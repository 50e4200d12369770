#pragma once

#include <cstddef>
#include <string>

namespace agent_backend {

// Lowercase hexadecimal of `bytes` cryptographically random bytes (safe in
// URL paths and headers). Throws std::runtime_error if the generator fails.
std::string randomHex(std::size_t bytes);

// The id of a new record: random, so it says nothing about how many rows
// exist, and safe in paths.
std::string newRecordId();

}  // namespace agent_backend
