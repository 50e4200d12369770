// Protects the session keys kept in the database: AES-GCM under a random key
// in its own file (mode 0600) beside the database, so a copy of the database
// alone (a backup, a bug report) does not reveal them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

class SecretProtector {
  public:
    // Reads the key file, creating it first if it does not exist. Throws
    // std::runtime_error for an unreadable or malformed file.
    explicit SecretProtector(const std::filesystem::path& keyFile);

    std::string protect(std::string_view plain) const;
    // nullopt when the text was not made by protect() with this key.
    std::optional<std::string> unprotect(std::string_view protectedText) const;

  private:
    std::array<std::uint8_t, 32> key_{};
};

}  // namespace agent_backend
