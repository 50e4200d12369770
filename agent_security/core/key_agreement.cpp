// X25519 key pairs and the derivation of the shared AES key.
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include "crypto_core.h"
#include "openssl_ptr.h"
#include "secure_memory.h"

namespace agent_crypto {
namespace {

using Secret = std::array<std::uint8_t, kKeySize>;

// Puts the raw X25519 result of the own private key and the peer's public key into `secret`. After
// false, `secret` may be untouched or already written, so the caller must not use it but still has
// to wipe it.
bool x25519(const X25519KeyPair& own, const Bytes& peerPublicKey, Secret& secret) {
    PkeyPtr privateKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, own.privateKey.data(),
                                                    own.privateKey.size()));
    PkeyPtr peerKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublicKey.data(),
                                                peerPublicKey.size()));
    if (!privateKey || !peerKey) {
        return false;
    }
    PkeyCtxPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, privateKey.get(), nullptr));
    // EVP_PKEY_derive takes this as the buffer's capacity and overwrites it with the bytes
    // written, hence the comparison with secret.size() afterwards.
    std::size_t length = secret.size();
    if (!context || EVP_PKEY_derive_init(context.get()) != 1 ||
        EVP_PKEY_derive_set_peer(context.get(), peerKey.get()) != 1 ||
        EVP_PKEY_derive(context.get(), secret.data(), &length) != 1 || length != secret.size()) {
        return false;
    }
    // A low-order peer point forces an all-zero secret that an attacker
    // knows; OpenSSL refuses it already, this keeps the rule explicit.
    static constexpr Secret kZero{};
    return CRYPTO_memcmp(secret.data(), kZero.data(), secret.size()) != 0;
}

// Turns the raw secret into a uniform key. No salt or mode is passed, so HKDF runs extract and
// expand with its default salt; adding either, or changing the info text, would yield a different
// key than the peer derives.
bool hkdfSha256(const Secret& inputKey, Secret& output) {
    KdfPtr kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_HKDF, nullptr));
    if (!kdf) {
        return false;
    }
    KdfCtxPtr context(EVP_KDF_CTX_new(kdf.get()));
    if (!context) {
        return false;
    }
    // The parameter array stores pointers, not copies, and its constructors want non-const data.
    // These two locals must therefore live until EVP_KDF_derive has returned.
    char digest[] = "SHA256";
    std::string info(kSharedKeyInfo);
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(inputKey.data()), inputKey.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
        OSSL_PARAM_construct_end(),
    };
    // The output length is taken from the array, so this asks HKDF for exactly 32 bytes.
    return EVP_KDF_derive(context.get(), output.data(), output.size(), params) == 1;
}

}  // namespace

std::optional<X25519KeyPair> generateX25519() {
    PkeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    if (!key) {
        return std::nullopt;
    }
    X25519KeyPair pair;
    // Both lengths go in as buffer sizes and come back as the sizes written, so they are checked
    // against kKeySize below.
    std::size_t privateLength = pair.privateKey.size();
    std::size_t publicLength = pair.publicKey.size();
    if (EVP_PKEY_get_raw_private_key(key.get(), pair.privateKey.data(), &privateLength) != 1 ||
        EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey.data(), &publicLength) != 1 ||
        privateLength != kKeySize || publicLength != kKeySize) {
        // The private half may already have been copied out when the public half fails, so it is
        // wiped before the pair is dropped.
        OPENSSL_cleanse(pair.privateKey.data(), pair.privateKey.size());
        return std::nullopt;
    }
    // The caller receives a plain copy of the private key that nothing wipes by itself;
    // InstanceRegistry::create() cleanses its copy after use.
    return pair;
}

std::string publicKeyBase64(const X25519KeyPair& pair) {
    return base64Encode(pair.publicKey.data(), pair.publicKey.size());
}

std::optional<std::string> deriveSharedKeyBase64(const X25519KeyPair& own,
                                                 std::string_view peerPublicKeyBase64) {
    const std::optional<Bytes> peer = base64Decode(peerPublicKeyBase64);
    // base64Decode checks the form alone; a valid text of, say, 31 bytes is turned away here.
    if (!peer || peer->size() != kKeySize) {
        return std::nullopt;
    }
    Secret secret{};
    Secret sharedKey{};
    // Declared after the arrays, the wipers are destroyed before them, on the failure path as
    // well. The returned text is encoded before they run, so it is built from the intact key.
    WipeOnExit<Secret> wipeSecret(secret);
    WipeOnExit<Secret> wipeSharedKey(sharedKey);
    if (!x25519(own, *peer, secret) || !hkdfSha256(secret, sharedKey)) {
        return std::nullopt;
    }
    return base64Encode(sharedKey.data(), sharedKey.size());
}

}  // namespace agent_crypto
