// Random bytes, SHA-256 and constant-time comparison.
#include "crypto_core.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace agent_crypto {

std::optional<Bytes> randomBytes(std::size_t count) {
    Bytes out(count);
    std::size_t done = 0;
    while (done < count) {
        // RAND_bytes takes an int length, so a count above INT_MAX is filled over several calls. A
        // count of 0 skips the loop and gives an empty vector, not nullopt.
        const int chunk = static_cast<int>(std::min<std::size_t>(count - done, INT_MAX));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(chunk);
    }
    return out;
}

std::string sha256Hex(std::string_view input) {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(std::size_t{length} * 2, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0x3a becomes '3' then 'a', so the 32 digest bytes give 64
        // digits.
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // CRYPTO_memcmp reads a.size() bytes from both sides, which the length check above makes
    // valid.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace agent_crypto
