// Key-agreement instances behind opaque handles. A handle is a number from a
// counter, never an address, so a stale or forged handle finds nothing
// instead of touching freed memory.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "crypto_core.h"

namespace agent_security {

class InstanceRegistry {
  public:
    static InstanceRegistry& global();

    // 0 when no key pair could be made.
    unsigned long create();
    // Unknown handles are ignored.
    void release(unsigned long handle);
    std::optional<std::string> publicKey(unsigned long handle) const;
    std::optional<std::string> sharedKey(unsigned long handle, std::string_view peerKey) const;

  private:
    // Wipes the private key when the instance goes away.
    struct Instance {
        explicit Instance(const agent_crypto::X25519KeyPair& keys) : pair(keys) {}
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;
        agent_crypto::X25519KeyPair pair;
    };

    mutable std::mutex mutex_;
    std::unordered_map<unsigned long, std::unique_ptr<Instance>> instances_;
    unsigned long nextHandle_ = 1;
};

}  // namespace agent_security
