/*
 * Turns random bytes into lowercase hexadecimal text, two digits for each byte, and builds record
 * ids from it.
 */
#include "security/random_text.h"

#include <stdexcept>

#include "crypto_core.h"

namespace agent_backend {

std::string randomHex(std::size_t bytes) {
    const auto random = agent_crypto::randomBytes(bytes);
    if (!random) throw std::runtime_error("the random generator failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (const auto b : *random) {
        // High half first: 0x3f gives 3, then 15, so "3f".
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

std::string newRecordId() {
    // Eight bytes make 16 digits.
    return randomHex(8);
}

}  // namespace agent_backend
