/*
 * Keeps a 32-byte key in a file and uses it to encrypt and decrypt short texts. The constructor
 * makes the file if needed and loads the key, which protect() and unprotect() then share without
 * changing it.
 */
#include "security/secret_protector.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "crypto_core.h"

namespace agent_backend {
namespace {

// A version prefix, so an empty plaintext still protects to a non-empty text
// and a later format can be told apart.
constexpr std::string_view kPrefix = "v1:";

void createKeyFile(const std::filesystem::path& file) {
    auto bytes = agent_crypto::randomBytes(32);
    if (!bytes) throw std::runtime_error("no random bytes for the storage key");
    // O_EXCL lets one process alone create the file, so a key already in use is not overwritten.
    // The mode is given at creation, leaving no moment with wider permissions.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;  // another process made it first
        throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
    }
    // The key must reach the disk before anything is encrypted under it, since texts cannot be
    // decrypted once it is lost.
    const bool ok = ::write(fd, bytes->data(), bytes->size()) == 32 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SecretProtector::SecretProtector(const std::filesystem::path& keyFile) {
    if (!std::filesystem::exists(keyFile)) createKeyFile(keyFile);
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + keyFile.string());
    std::uint8_t extra = 0;
    // The second read must find the end of the file: 31 bytes fail the first test, 33 the second.
    const bool ok = ::read(fd, key_.data(), key_.size()) == 32 && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error(keyFile.string() + " is not a 32-byte key");
}

std::string SecretProtector::protect(std::string_view plain) const {
    const std::string sealed = agent_crypto::aesGcmEncryptRaw(plain, key_.data());
    if (sealed.empty()) throw std::runtime_error("cannot protect a stored key");
    return std::string(kPrefix) + sealed;
}

std::optional<std::string> SecretProtector::unprotect(std::string_view protectedText) const {
    // substr() clamps its length, so a text shorter than the prefix compares unequal instead of
    // throwing.
    if (protectedText.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    std::string plain =
        agent_crypto::aesGcmDecryptRaw(protectedText.substr(kPrefix.size()), key_.data());
    if (plain.empty()) return std::nullopt;
    return plain;
}

}  // namespace agent_backend
