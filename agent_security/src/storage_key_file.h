// The per-user key that protects stored values, kept in a file only its owner
// can read: $AGENT_SECURITY_KEY_FILE, else
// $XDG_DATA_HOME/agent-security/storage.key, else
// $HOME/.local/share/agent-security/storage.key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "crypto_core.h"

namespace agent_security {

// The key bytes, wiped when the object goes away.
class StorageKey {
  public:
    StorageKey() = default;
    ~StorageKey();
    StorageKey(const StorageKey&) = delete;
    StorageKey& operator=(const StorageKey&) = delete;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

  private:
    std::array<std::uint8_t, agent_crypto::kKeySize> bytes_{};
};

class StorageKeyFile {
  public:
    // Where the key lives; nullopt when the environment names no place.
    static std::optional<std::string> path();

    // Reads an existing key. False when the file is missing, unreadable or of
    // the wrong size; never creates anything.
    static bool load(const std::string& path, StorageKey& key);

    // Reads the key, or creates it (mode 0600, missing folders 0700) when no
    // file exists. A file of the wrong size is an error and stays untouched.
    static bool loadOrCreate(const std::string& path, StorageKey& key);
};

}  // namespace agent_security
