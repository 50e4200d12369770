/*
 * Seals a value under the per-user storage key and opens it again, looking up and reading the key
 * file afresh on each call.
 */
#include "storage_protection.h"

#include "crypto_core.h"
#include "storage_key_file.h"

namespace agent_security {
namespace {

constexpr std::string_view kVersionTag = "v1:";

}  // namespace

std::optional<std::string> protectValue(std::string_view value) {
    const std::optional<std::string> path = StorageKeyFile::path();
    StorageKey key;
    if (!path || !StorageKeyFile::loadOrCreate(*path, key)) {
        return std::nullopt;
    }
    std::string cipher = agent_crypto::aesGcmEncryptRaw(value, key.data());
    // Sealing even an empty value yields 12 + 16 = 28 bytes, or 40 Base64 characters, so an empty
    // text here means failure.
    if (cipher.empty()) {
        return std::nullopt;
    }
    return std::string(kVersionTag) + cipher;
}

std::string unprotectValue(std::string_view stored) {
    if (!stored.starts_with(kVersionTag)) {
        return {};
    }
    const std::optional<std::string> path = StorageKeyFile::path();
    StorageKey key;
    if (!path || !StorageKeyFile::load(*path, key)) {
        return {};
    }
    return agent_crypto::aesGcmDecryptRaw(stored.substr(kVersionTag.size()), key.data());
}

}  // namespace agent_security
