// Activation requests: a sign-in with an initial password gets a random
// "rayId" that, for a short time and together with that password, allows
// setting the account's own password. Stored only as a hash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace agent_backend {

class Database;

class ActivationStore {
  public:
    static constexpr std::int64_t kLifetimeMs = 15 * 60 * 1000;

    explicit ActivationStore(Database& db);

    std::string issue(std::int64_t accountId);
    // The account the rayId was issued for, while it has not expired.
    std::optional<std::int64_t> accountFor(std::string_view rayId);

  private:
    Database& db_;
};

}  // namespace agent_backend
