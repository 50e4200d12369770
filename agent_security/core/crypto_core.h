// The crypto core shared by libagent_security.so and the reference back end.
// Wire formats (both sides must agree):
//   * X25519 public keys travel as standard Base64 of their 32 raw bytes.
//   * The shared key is HKDF-SHA256(raw X25519 secret, info kSharedKeyInfo),
//     32 bytes, as standard Base64 (44 characters).
//   * AES-GCM text: standard Base64 of nonce(12) | ciphertext | tag(16),
//     256-bit key given as Base64 of 32 bytes.
//   * SHA-256 text: 64 lowercase hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace agent_crypto {

inline constexpr std::string_view kSharedKeyInfo = "agent-security shared key v1";
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;

using Bytes = std::vector<std::uint8_t>;

struct X25519KeyPair {
    std::array<std::uint8_t, kKeySize> privateKey{};
    std::array<std::uint8_t, kKeySize> publicKey{};
};

// Standard Base64 with padding; decoding rejects anything else (nullopt).
std::string base64Encode(const std::uint8_t* data, std::size_t size);
std::string base64Encode(std::string_view bytes);
std::optional<Bytes> base64Decode(std::string_view text);
// The size `text` decodes to, judged by its length and padding alone
// (nullopt when that already rules it out), and the decoding into `out`,
// which has that size: false for a text that is not canonical Base64, with
// `out` then partly written.
std::optional<std::size_t> base64DecodedSize(std::string_view text);
bool base64DecodeInto(std::string_view text, std::uint8_t* out);

// Cryptographically secure random bytes (nullopt if the generator fails).
std::optional<Bytes> randomBytes(std::size_t count);

// A fresh X25519 key pair (nullopt if OpenSSL fails).
std::optional<X25519KeyPair> generateX25519();
std::string publicKeyBase64(const X25519KeyPair& pair);

// X25519 with the peer's Base64 public key, then HKDF-SHA256 to 32 bytes.
// nullopt for a malformed peer key or an all-zero shared secret.
std::optional<std::string> deriveSharedKeyBase64(const X25519KeyPair& own,
                                                 std::string_view peerPublicKeyBase64);

// AES-256-GCM over texts. Encryption returns "" when the key is not Base64 of
// 32 bytes; decryption returns "" for any failure (bad key, Base64, tag, size).
std::string aesGcmEncrypt(std::string_view plaintext, std::string_view keyBase64);
std::string aesGcmDecrypt(std::string_view cipherText, std::string_view keyBase64);

// Same, on raw 32-byte keys (used by the storage protection).
std::string aesGcmEncryptRaw(std::string_view plaintext, const std::uint8_t* key);
std::string aesGcmDecryptRaw(std::string_view cipherText, const std::uint8_t* key);

std::string sha256Hex(std::string_view input);

// Constant-time comparison; different lengths compare unequal without
// looking at the contents.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace agent_crypto
