// Owning pointers for the OpenSSL objects the core uses.
#pragma once

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>

namespace agent_crypto {

// The free function is a template argument, so the deleter carries no state and each alias below
// is tied to its own OpenSSL release call. unique_ptr skips the deleter for null, so a failed
// allocation needs no special care.
template <auto FreeFunction>
struct OpenSslDeleter {
    template <class T>
    void operator()(T* object) const {
        FreeFunction(object);
    }
};

using PkeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, OpenSslDeleter<EVP_PKEY_CTX_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, OpenSslDeleter<EVP_CIPHER_CTX_free>>;
using KdfPtr = std::unique_ptr<EVP_KDF, OpenSslDeleter<EVP_KDF_free>>;
using KdfCtxPtr = std::unique_ptr<EVP_KDF_CTX, OpenSslDeleter<EVP_KDF_CTX_free>>;

}  // namespace agent_crypto
