// The C API of libagent_security.so. Texts are NUL-terminated UTF-8. Every
// function accepts null, empty and garbage arguments and answers with null
// (or "" for the two reading functions, or handle 0); no exception crosses
// the C boundary. A returned text belongs to the library and stays valid
// until the next call of the same function on the same thread.
#include <string>
#include <string_view>

#include "crypto_core.h"
#include "instance_registry.h"
#include "result_slot.h"
#include "storage_protection.h"

// extern "C" keeps the plain symbol name for callers from other languages, and the visibility
// attribute exports it even if the build hides symbols by default.
#define AGENT_SECURITY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using agent_security::InstanceRegistry;
using agent_security::keepResult;

// One slot per function and per thread: a shared key returned by diffie_hellman_encode survives a
// later aes_encrypt call, and threads never overwrite each other's results.
thread_local std::string publicKeySlot;
thread_local std::string sharedKeySlot;
thread_local std::string encryptSlot;
thread_local std::string decryptSlot;
thread_local std::string hashSlot;
thread_local std::string storageWriteSlot;
thread_local std::string storageReadSlot;

}  // namespace

AGENT_SECURITY_EXPORT unsigned long instance(void) {
    try {
        // Handles count up from 1, which leaves 0 free to mean failure.
        return InstanceRegistry::global().create();
    } catch (...) {
        return 0;
    }
}

AGENT_SECURITY_EXPORT void releaseInstance(unsigned long handle) {
    try {
        InstanceRegistry::global().release(handle);
    } catch (...) {
    }
}

AGENT_SECURITY_EXPORT const char* export_public_key(unsigned long handle) {
    try {
        // An unknown handle arrives as nullopt, which keepResult turns into null after wiping the
        // slot.
        return keepResult(publicKeySlot, InstanceRegistry::global().publicKey(handle));
    } catch (...) {
        return nullptr;
    }
}

AGENT_SECURITY_EXPORT const char* diffie_hellman_encode(unsigned long handle, const char* peerKey) {
    try {
        if (peerKey == nullptr) {
            // Null input also goes through the slot, so a shared key from an earlier call is wiped
            // and its pointer is no longer valid.
            return keepResult(sharedKeySlot, std::nullopt);
        }
        return keepResult(sharedKeySlot, InstanceRegistry::global().sharedKey(handle, peerKey));
    } catch (...) {
        return nullptr;
    }
}

AGENT_SECURITY_EXPORT const char* aes_encrypt(const char* plaintext, const char* keyBase64) {
    try {
        if (plaintext == nullptr || keyBase64 == nullptr) {
            return keepResult(encryptSlot, std::nullopt);
        }
        // Empty can only mean failure here: even an empty plaintext gives 12 nonce and 16 tag
        // bytes, and 28 bytes encode to (28 + 2) / 3 * 4 = 40 characters.
        std::string cipher = agent_crypto::aesGcmEncrypt(plaintext, keyBase64);
        if (cipher.empty()) {
            return keepResult(encryptSlot, std::nullopt);
        }
        return keepResult(encryptSlot, std::move(cipher));
    } catch (...) {
        return nullptr;
    }
}

AGENT_SECURITY_EXPORT const char* aes_decrypt(const char* cipher, const char* keyBase64) {
    try {
        if (cipher == nullptr || keyBase64 == nullptr) {
            return keepResult(decryptSlot, std::string());
        }
        // A failed decryption and a correctly decrypted empty text both come back as "", so the
        // caller cannot tell them apart.
        return keepResult(decryptSlot, agent_crypto::aesGcmDecrypt(cipher, keyBase64));
    } catch (...) {
        // A literal has static storage, so this pointer stays valid without a slot.
        return "";
    }
}

AGENT_SECURITY_EXPORT const char* hash_sha256(const char* input) {
    try {
        if (input == nullptr) {
            return keepResult(hashSlot, std::nullopt);
        }
        // The C string is hashed up to its terminator; an empty input is hashed like any other.
        return keepResult(hashSlot, agent_crypto::sha256Hex(input));
    } catch (...) {
        return nullptr;
    }
}

AGENT_SECURITY_EXPORT const char* localstorage_write(const char* value) {
    try {
        if (value == nullptr) {
            // The text of the previous write is wiped even when this call has nothing to protect.
            return keepResult(storageWriteSlot, std::nullopt);
        }
        return keepResult(storageWriteSlot, agent_security::protectValue(value));
    } catch (...) {
        return nullptr;
    }
}

AGENT_SECURITY_EXPORT const char* localstorage_read(const char* stored) {
    try {
        if (stored == nullptr) {
            // Storing an empty string wipes the last value read and still returns a non-null
            // pointer.
            return keepResult(storageReadSlot, std::string());
        }
        return keepResult(storageReadSlot, agent_security::unprotectValue(stored));
    } catch (...) {
        return "";
    }
}
