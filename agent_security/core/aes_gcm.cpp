// AES-256-GCM texts: Base64 of nonce(12) | ciphertext | tag(16).
#include <openssl/evp.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "crypto_core.h"
#include "openssl_ptr.h"
#include "secure_memory.h"

namespace agent_crypto {
namespace {

// A payload of tens of megabytes costs more in first touches of fresh 4 KiB
// pages than in decoding and decryption, so its buffer asks for huge pages
// (advice only: nothing changes where the kernel has none).
void preferHugePages(const void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (size < 2 * kHugePage) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): a rounded address, only for madvise
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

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
    // The nonce's 12 bytes are whole Base64 groups (16 characters), so it is
    // decoded apart and the rest decodes straight into the buffer that is
    // then decrypted in place: one buffer of the payload's size, not three.
    constexpr std::size_t kNonceChars = kNonceSize / 3 * 4;
    static_assert(kNonceSize % 3 == 0);
    if (cipherText.size() < kNonceChars) {
        return {};
    }
    std::uint8_t nonce[kNonceSize];
    const std::string_view nonceText = cipherText.substr(0, kNonceChars);
    const std::string_view rest = cipherText.substr(kNonceChars);
    const std::optional<std::size_t> restSize = base64DecodedSize(rest);
    if (base64DecodedSize(nonceText) != kNonceSize || !base64DecodeInto(nonceText, nonce) ||
        !restSize || *restSize < kTagSize) {
        return {};
    }
    std::string text;
    text.reserve(*restSize);
    preferHugePages(text.data(), *restSize);
    text.resize(*restSize);
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(text.data());
    if (!base64DecodeInto(rest, bytes)) {
        return {};
    }
    const std::size_t cipherSize = *restSize - kTagSize;
    std::uint8_t tag[kTagSize];
    std::memcpy(tag, bytes + cipherSize, kTagSize);
    text.resize(cipherSize);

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
            bytes, bytes, cipherSize) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
        EVP_DecryptFinal_ex(context.get(), finalBlock, &finalLength) == 1;
    if (!authentic) {
        // The unauthenticated plaintext must not linger in freed memory.
        WipeOnExit<std::string>::wipe(text);
        return {};
    }
    return text;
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
