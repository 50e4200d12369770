#pragma once

#include <filesystem>
#include <string>

namespace agent_backend {

// Creates the data folder if needed (mode 0700: it holds private keys) and
// returns its absolute path. Throws std::runtime_error.
std::filesystem::path prepareDataDir(const std::string& path);

}  // namespace agent_backend
