// Results stay owned by the library: each C function keeps its last result in
// a thread-local slot, valid until the next call of the same function on the
// same thread. The old result is wiped first because it may be a key or a
// decrypted value.
#pragma once

#include <openssl/crypto.h>

#include <optional>
#include <string>

namespace agent_security {

inline void clearSlot(std::string& slot) {
    if (!slot.empty()) {
        OPENSSL_cleanse(slot.data(), slot.size());
    }
    slot.clear();
}

inline const char* keepResult(std::string& slot, std::string&& value) {
    clearSlot(slot);
    slot = std::move(value);
    return slot.c_str();
}

inline const char* keepResult(std::string& slot, std::optional<std::string>&& value) {
    if (!value) {
        clearSlot(slot);
        return nullptr;
    }
    return keepResult(slot, std::move(*value));
}

}  // namespace agent_security
