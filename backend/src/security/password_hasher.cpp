/*
 * Hashes passwords with scrypt into a self-describing string and checks them against it. hash and
 * verify both derive through scrypt(), which holds one of two process-wide slots while it
 * computes, so either can throw Busy under load. verify takes salt and cost from the stored string
 * rather than from this object, so hashes made with another log2N keep working.
 */
#include "security/password_hasher.h"

#include <openssl/evp.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <stdexcept>
#include <vector>

#include "crypto_core.h"

namespace agent_backend {
namespace {

constexpr int kR = 8;
constexpr int kP = 1;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;

// One scrypt run at the default cost holds 128 MB and a core; a burst of
// sign-ins must not multiply that by the server's thread count.
std::counting_semaphore<2> gScryptSlots(2);
// How long a hash waits for a slot: about what one sign-in's hash takes to
// come free, far less than a queue behind a flood would take.
constexpr auto kSlotWait = std::chrono::milliseconds(50);

// Holds a slot for its lifetime. When the constructor throws, the destructor does not run, so a
// slot that was not obtained is not given back.
class ScryptSlot {
  public:
    ScryptSlot() {
        if (!gScryptSlots.try_acquire_for(kSlotWait)) throw PasswordHasher::Busy();
    }
    ~ScryptSlot() { gScryptSlots.release(); }
    ScryptSlot(const ScryptSlot&) = delete;
    ScryptSlot& operator=(const ScryptSlot&) = delete;
};

struct Parsed {
    int log2N = 0;
    int r = 0;
    int p = 0;
    agent_crypto::Bytes salt;
    agent_crypto::Bytes hash;
};

std::vector<std::uint8_t> scrypt(std::string_view password, const agent_crypto::Bytes& salt,
                                 int log2N, int r, int p) {
    // The cost is stored as an exponent: 17 means N = 131,072. parse limits stored values to 24,
    // which keeps the shift and the product below within 64 bits.
    const std::uint64_t n = std::uint64_t{1} << log2N;
    // OpenSSL needs 128*r*(N+p+2) bytes; the margin covers its bookkeeping.
    const std::uint64_t maxmem =
        128ull * static_cast<std::uint64_t>(r) * (n + static_cast<std::uint64_t>(p) + 2) +
        (1u << 20);
    std::vector<std::uint8_t> out(kHashSize);
    int ok = 0;
    {
        // It needs a name: an unnamed temporary would release the slot before the derivation
        // starts.
        const ScryptSlot slot;
        ok = EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n,
                            static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(p), maxmem,
                            out.data(), out.size());
    }
    if (ok != 1) throw std::runtime_error("scrypt failed");
    return out;
}

// Accepts the prefix followed by a whole number from 1 to max and nothing else: with "ln=" and 24,
// "ln=17" passes while "ln=17x", "ln=0" and "ln=25" fail.
bool parseNumber(std::string_view text, std::string_view prefix, int max, int& out) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && out >= 1 && out <= max;
}

std::optional<Parsed> parse(std::string_view stored) {
    // $scrypt$ln=17,r=8,p=1$salt$hash
    std::vector<std::string_view> parts;
    // The leading '$' yields an empty first part, so a valid string splits into five: "",
    // "scrypt", the parameters, the salt and the hash.
    std::size_t start = 0;
    while (true) {
        const auto next = stored.find('$', start);
        // For the last part `next` is npos, and substr cuts the oversized length at the end of the
        // text.
        parts.push_back(stored.substr(start, next - start));
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    if (parts.size() != 5 || !parts[0].empty() || parts[1] != "scrypt") return std::nullopt;
    std::string_view params = parts[2];
    const auto c1 = params.find(',');
    const auto c2 = params.find(',', c1 == std::string_view::npos ? c1 : c1 + 1);
    if (c1 == std::string_view::npos || c2 == std::string_view::npos) return std::nullopt;
    Parsed parsed;
    // The order ln, r, p is fixed. A third comma would land in the p text and be refused there.
    if (!parseNumber(params.substr(0, c1), "ln=", 24, parsed.log2N) ||
        !parseNumber(params.substr(c1 + 1, c2 - c1 - 1), "r=", 64, parsed.r) ||
        !parseNumber(params.substr(c2 + 1), "p=", 16, parsed.p)) {
        return std::nullopt;
    }
    auto salt = agent_crypto::base64Decode(parts[3]);
    auto hash = agent_crypto::base64Decode(parts[4]);
    // scrypt() derives exactly kHashSize bytes, so a stored hash of another length could not
    // match.
    if (!salt || !hash || salt->empty() || hash->size() != kHashSize) return std::nullopt;
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

PasswordHasher::PasswordHasher(int log2N) : log2N_(log2N) {}

std::string PasswordHasher::hash(std::string_view password) const {
    // A fresh salt per call makes equal passwords give different strings.
    auto salt = agent_crypto::randomBytes(kSaltSize);
    if (!salt) throw std::runtime_error("no random bytes for a salt");
    const auto derived = scrypt(password, *salt, log2N_, kR, kP);
    return "$scrypt$ln=" + std::to_string(log2N_) + ",r=" + std::to_string(kR) +
           ",p=" + std::to_string(kP) + "$" +
           agent_crypto::base64Encode(salt->data(), salt->size()) + "$" +
           agent_crypto::base64Encode(derived.data(), derived.size());
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) const {
    const auto parsed = parse(stored);
    // A string that does not parse counts as a wrong password, not as an error; Busy and scrypt
    // failures still throw.
    if (!parsed) return false;
    const auto derived = scrypt(password, parsed->salt, parsed->log2N, parsed->r, parsed->p);
    return agent_crypto::constantTimeEquals(asText(derived), asText(parsed->hash));
}

// Spends a derivation at this object's cost when there is no account to check, and discards the
// result.
void PasswordHasher::verifyNothing(std::string_view password) const {
    // If hash throws, for instance Busy, call_once leaves the flag unset and the next call tries
    // again.
    std::call_once(dummyOnce_, [this] { dummyHash_ = hash("agent-backend: no such account"); });
    (void)verify(password, dummyHash_);
}

}  // namespace agent_backend
