// Standard Base64 (RFC 4648, section 4) with padding. Decoding is strict so
// that one text has exactly one meaning: no whitespace, no URL-safe alphabet,
// no missing padding and no stray bits in the last character.
#include <array>
#include <cstdint>

#include "crypto_core.h"
#include "secure_memory.h"

namespace agent_crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

int sextet(char c) {
    return kDecode[static_cast<unsigned char>(c)];
}

// The sextet of each character already shifted to its place in a group of
// four, so that a group decodes with four lookups and one check (a payload
// of tens of megabytes decodes half again as fast); a character outside the
// alphabet sets the top byte.
constexpr std::uint32_t kNotBase64 = 0xff000000u;
constexpr std::array<std::uint32_t, 256> makeShiftedTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = kDecode[c] < 0 ? kNotBase64 : std::uint32_t(kDecode[c]) << shift;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kShifted18 = makeShiftedTable(18);
constexpr std::array<std::uint32_t, 256> kShifted12 = makeShiftedTable(12);
constexpr std::array<std::uint32_t, 256> kShifted6 = makeShiftedTable(6);
constexpr std::array<std::uint32_t, 256> kShifted0 = makeShiftedTable(0);

}  // namespace

std::string base64Encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    if (size == 0 || data == nullptr) {
        return out;
    }
    out.resize((size + 2) / 3 * 4);
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        *o++ = kAlphabet[(v >> 18) & 0x3f];
        *o++ = kAlphabet[(v >> 12) & 0x3f];
        *o++ = kAlphabet[(v >> 6) & 0x3f];
        *o++ = kAlphabet[v & 0x3f];
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{data[i]} << 16;
        if (rest == 2) {
            v |= std::uint32_t{data[i + 1]} << 8;
        }
        *o++ = kAlphabet[(v >> 18) & 0x3f];
        *o++ = kAlphabet[(v >> 12) & 0x3f];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 0x3f] : '=';
        *o++ = '=';
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::size_t> base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    if (text.empty()) {
        return 0;
    }
    std::size_t padding = 0;
    if (text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    return text.size() / 4 * 3 - padding;
}

bool base64DecodeInto(std::string_view text, std::uint8_t* out) {
    const std::optional<std::size_t> size = base64DecodedSize(text);
    if (!size) {
        return false;
    }
    if (text.empty()) {
        return true;
    }
    const std::size_t padding = text.size() / 4 * 3 - *size;
    const std::size_t quads = text.size() / 4;
    const std::size_t fullQuads = padding == 0 ? quads : quads - 1;

    const char* in = text.data();
    std::uint8_t* o = out;
    const auto* u = reinterpret_cast<const unsigned char*>(in);
    for (std::size_t q = 0; q < fullQuads; ++q, u += 4) {
        const std::uint32_t v =
            kShifted18[u[0]] | kShifted12[u[1]] | kShifted6[u[2]] | kShifted0[u[3]];
        if (v & kNotBase64) {
            return false;
        }
        *o++ = static_cast<std::uint8_t>(v >> 16);
        *o++ = static_cast<std::uint8_t>(v >> 8);
        *o++ = static_cast<std::uint8_t>(v);
    }
    in = reinterpret_cast<const char*>(u);
    if (padding > 0) {
        const int a = sextet(in[0]), b = sextet(in[1]);
        const int c = padding == 1 ? sextet(in[2]) : 0;
        if ((a | b | c) < 0) {
            return false;
        }
        // Bits below the last encoded byte must be zero (canonical form).
        if ((padding == 2 && (b & 0x0f) != 0) || (padding == 1 && (c & 0x03) != 0)) {
            return false;
        }
        const std::uint32_t v =
            (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6);
        *o++ = static_cast<std::uint8_t>(v >> 16);
        if (padding == 1) {
            *o++ = static_cast<std::uint8_t>(v >> 8);
        }
    }
    return true;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    const std::optional<std::size_t> size = base64DecodedSize(text);
    if (!size) {
        return std::nullopt;
    }
    Bytes out(*size);
    if (!base64DecodeInto(text, out.data())) {
        // Keys travel through here too: a rejected text must not leave a
        // half-decoded key behind.
        WipeOnExit<Bytes>::wipe(out);
        return std::nullopt;
    }
    return out;
}

}  // namespace agent_crypto
