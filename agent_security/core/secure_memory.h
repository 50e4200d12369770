// Helpers that keep secret material from outliving its use.
#pragma once

#include <openssl/crypto.h>

#include <cstddef>

namespace agent_crypto {

// Wipes a contiguous container (vector, string, array) when the scope ends,
// on every return path.
template <class Container>
class WipeOnExit {
  public:
    explicit WipeOnExit(Container& container) : container_(container) {}
    ~WipeOnExit() { wipe(container_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

    static void wipe(Container& container) {
        if (!container.empty()) {
            OPENSSL_cleanse(container.data(), container.size() * sizeof(container[0]));
        }
    }

  private:
    Container& container_;
};

}  // namespace agent_crypto
