// Staff accounts. An account that is not activated is still on the initial
// password an administrator gave it; signing in then asks for a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace agent_backend {

class Database;
class PasswordHasher;

struct Account {
    std::int64_t id = 0;
    std::string name;
    bool activated = false;
    std::string permission;
    std::int64_t createdAtMs = 0;
};

class AccountExists : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AccountStore {
  public:
    AccountStore(Database& db, const PasswordHasher& hasher);

    // Throws AccountExists when the name is taken.
    Account add(std::string_view name, std::string_view password, bool activated);
    std::vector<Account> list();
    std::optional<Account> findById(std::int64_t id);

    // Sets a new password and ends the account's sessions; false for an
    // unknown name.
    bool setPassword(std::string_view name, std::string_view password, bool activated);

    // The account when the password is right. Costs one password hash whether
    // or not the account exists.
    std::optional<Account> verify(std::string_view name, std::string_view password);

    // Replaces the initial password and marks the account activated.
    void activate(std::int64_t id, std::string_view newPassword);

  private:
    Database& db_;
    const PasswordHasher& hasher_;
};

}  // namespace agent_backend
