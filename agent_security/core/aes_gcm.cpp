// AES-256-GCM texts: Base64 of nonce(12) | ciphertext | tag(16).
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "crypto_core.h"
#include "openssl_ptr.h"
#include "secure_memory.h"

namespace agent_crypto {
namespace {

// EVP update calls take an int length; large inputs go through in slices.
constexpr std::size_t kSlice = std::size_t{1} << 30;

template <class Update>
bool updateInSlices(Update update, std::uint8_t* out, const std::uint8_t* in, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const int slice = static_cast<int>(std::min(size - done, kSlice));
        int written = 0;
        if (update(out + done, &written, in + done, slice) != 1 || written != slice) {
            return false;
        }
        done += static_cast<std::size_t>(slice);
    }
    return true;
}

std::optional<Bytes> decodeKey(std::string_view keyBase64) {
    std::optional<Bytes> key = base64Decode(keyBase64);
    if (key && key->size() != kKeySize) {
        WipeOnExit<Bytes>::wipe(*key);
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::string aesGcmEncryptRaw(std::string_view plaintext, const std::uint8_t* key) {
    if (key == nullptr) {
        return {};
    }
    const std::size_t total = kNonceSize + plaintext.size() + kTagSize;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(total);
    std::uint8_t* nonce = buffer.get();
    std::uint8_t* cipher = nonce + kNonceSize;
    std::uint8_t* tag = cipher + plaintext.size();

    const std::optional<Bytes> freshNonce = randomBytes(kNonceSize);
    if (!freshNonce) {
        return {};
    }
    std::memcpy(nonce, freshNonce->data(), kNonceSize);

    CipherCtxPtr context(EVP_CIPHER_CTX_new());
    int finalLength = 0;
    if (!context ||
        EVP_EncryptInit_ex2(context.get(), EVP_aes_256_gcm(), key, nonce, nullptr) != 1 ||
        !updateInSlices(
            [&](std::uint8_t* out, int* outLength, const std::uint8_t* in, int inLength) {
                return EVP_EncryptUpdate(context.get(), out, outLength, in, inLength);
            },
            cipher, reinterpret_cast<const std::uint8_t*>(plaintext.data()), plaintext.size()) ||
        EVP_EncryptFinal_ex(context.get(), tag, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) {
        return {};
    }
    return base64Encode(buffer.get(), total);
}

std::string aesGcmDecryptRaw(std::string_view cipherText, const std::uint8_t* key) {
    if (key == nullptr) {
        return {};
    }
    std::optional<Bytes> bytes = base64Decode(cipherText);
    if (!bytes || bytes->size() < kNonceSize + kTagSize) {
        return {};
    }
    const std::size_t cipherSize = bytes->size() - kNonceSize - kTagSize;
    std::uint8_t* nonce = bytes->data();
    std::uint8_t* cipher = nonce + kNonceSize;
    std::uint8_t* tag = cipher + cipherSize;

    std::string plaintext(cipherSize, '\0');
    CipherCtxPtr context(EVP_CIPHER_CTX_new());
    int finalLength = 0;
    std::uint8_t finalBlock[16];  // GCM writes nothing here; OpenSSL wants a buffer.
    const bool authentic =
        context &&
        EVP_DecryptInit_ex2(context.get(), EVP_aes_256_gcm(), key, nonce, nullptr) == 1 &&
        updateInSlices(
            [&](std::uint8_t* out, int* outLength, const std::uint8_t* in, int inLength) {
                return EVP_DecryptUpdate(context.get(), out, outLength, in, inLength);
            },
            reinterpret_cast<std::uint8_t*>(plaintext.data()), cipher, cipherSize) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
        EVP_DecryptFinal_ex(context.get(), finalBlock, &finalLength) == 1;
    if (!authentic) {
        // The unauthenticated plaintext must not linger in freed memory.
        WipeOnExit<std::string>::wipe(plaintext);
        return {};
    }
    return plaintext;
}

std::string aesGcmEncrypt(std::string_view plaintext, std::string_view keyBase64) {
    std::optional<Bytes> key = decodeKey(keyBase64);
    if (!key) {
        return {};
    }
    WipeOnExit<Bytes> wipeKey(*key);
    return aesGcmEncryptRaw(plaintext, key->data());
}

std::string aesGcmDecrypt(std::string_view cipherText, std::string_view keyBase64) {
    std::optional<Bytes> key = decodeKey(keyBase64);
    if (!key) {
        return {};
    }
    WipeOnExit<Bytes> wipeKey(*key);
    return aesGcmDecryptRaw(cipherText, key->data());
}

}  // namespace agent_crypto
