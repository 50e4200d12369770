/*
 * Keeps X25519 key pairs in a process-wide map and runs key operations on them by handle. Creation
 * generates the pair first and then files it under the next counter value; lookups and release
 * find it again under the same mutex. Private keys stay inside the map's instances and are wiped
 * when these are destroyed.
 */
#include "instance_registry.h"

#include <openssl/crypto.h>

namespace agent_security {

InstanceRegistry& InstanceRegistry::global() {
    // A function-local static is built on first use, and the language makes that safe when several
    // threads arrive at once.
    static InstanceRegistry registry;
    return registry;
}

InstanceRegistry::Instance::~Instance() {
    OPENSSL_cleanse(pair.privateKey.data(), pair.privateKey.size());
}

unsigned long InstanceRegistry::create() {
    // Key generation runs before the lock is taken, so it does not hold up other threads.
    std::optional<agent_crypto::X25519KeyPair> pair = agent_crypto::generateX25519();
    if (!pair) {
        return 0;
    }
    auto instance = std::make_unique<Instance>(*pair);
    // The instance has its own copy by now, so this one is wiped.
    OPENSSL_cleanse(pair->privateKey.data(), pair->privateKey.size());

    const std::lock_guard lock(mutex_);
    const unsigned long handle = nextHandle_++;
    instances_.emplace(handle, std::move(instance));
    return handle;
}

void InstanceRegistry::release(unsigned long handle) {
    // Declared outside the locked block so that the instance is destroyed, and its key wiped,
    // after the mutex is free again.
    std::unique_ptr<Instance> released;
    {
        const std::lock_guard lock(mutex_);
        const auto found = instances_.find(handle);
        if (found == instances_.end()) {
            return;
        }
        released = std::move(found->second);
        instances_.erase(found);
    }
}

std::optional<std::string> InstanceRegistry::publicKey(unsigned long handle) const {
    const std::lock_guard lock(mutex_);
    const auto found = instances_.find(handle);
    if (found == instances_.end()) {
        return std::nullopt;
    }
    return agent_crypto::publicKeyBase64(found->second->pair);
}

std::optional<std::string> InstanceRegistry::sharedKey(unsigned long handle,
                                                       std::string_view peerKey) const {
    // Held through the whole derivation: otherwise release() on another thread could destroy the
    // pair while it is being read.
    const std::lock_guard lock(mutex_);
    const auto found = instances_.find(handle);
    if (found == instances_.end()) {
        return std::nullopt;
    }
    return agent_crypto::deriveSharedKeyBase64(found->second->pair, peerKey);
}

}  // namespace agent_security
