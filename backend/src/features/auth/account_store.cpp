/*
 * Keeps staff accounts in the accounts table and settles their passwords through the hasher.
 * Writers hash the new password first, then take the database lock and write, so the slow hash
 * holds nobody up. Lookups go through a reader instead and turn rows into Account values, which
 * carry no password hash. Replacing a password also clears rows that depended on the old one, in
 * the same transaction as the update.
 */
#include "features/auth/account_store.h"

#include "security/password_hasher.h"
#include "storage/database.h"
#include "support/time_text.h"

namespace agent_backend {
namespace {

// Every staff account manages the whole catalogue; the console reads the
// value but does not act on it.
constexpr std::string_view kDefaultPermission = "admin";

// Reads by position, so the indexes 0 to 4 must follow the order of kAccountColumns. Reordering
// that list without this function would put values into the wrong fields.
Account readAccount(const Statement& row) {
    Account account;
    account.id = row.integer(0);
    account.name = row.text(1);
    account.activated = row.integer(2) != 0;
    account.permission = row.text(3);
    account.createdAtMs = row.integer(4);
    return account;
}

// Shared by the account lookups. verify() appends password_hash after these five, so a column
// added here also moves the hash's index there.
constexpr std::string_view kAccountColumns = "id, name, activated, permission, created_at";

}  // namespace

AccountStore::AccountStore(Database& db, const PasswordHasher& hasher) : db_(db), hasher_(hasher) {}

Account AccountStore::add(std::string_view name, std::string_view password, bool activated) {
    const std::string hash = hasher_.hash(password);
    // Held from the name check to lastInsertId(), so no other writer using this lock can take the
    // name in between or change which insert the id belongs to.
    auto lock = db_.lock();
    {
        auto exists = db_.prepare("SELECT 1 FROM accounts WHERE name = ?");
        if (exists.bind(1, name).step()) throw AccountExists(std::string(name));
    }
    const std::int64_t now = nowMs();
    db_.prepare(
           "INSERT INTO accounts (name, password_hash, activated, permission, created_at) "
           "VALUES (?, ?, ?, ?, ?)")
        .bind(1, name)
        .bind(2, hash)
        .bind(3, std::int64_t{activated ? 1 : 0})
        .bind(4, kDefaultPermission)
        .bind(5, now)
        .run();
    return Account{db_.lastInsertId(), std::string(name), activated,
                   std::string(kDefaultPermission), now};
}

std::vector<Account> AccountStore::list() {
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT " + std::string(kAccountColumns) + " FROM accounts ORDER BY name");
    std::vector<Account> accounts;
    while (query.step()) accounts.push_back(readAccount(query));
    return accounts;
}

std::optional<Account> AccountStore::findById(std::int64_t id) {
    auto reader = db_.reader();
    auto query =
        reader.prepare("SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE id = ?");
    if (!query.bind(1, id).step()) return std::nullopt;
    return readAccount(query);
}

bool AccountStore::setPassword(std::string_view name, std::string_view password, bool activated) {
    const std::string hash = hasher_.hash(password);
    auto lock = db_.lock();
    // The new hash and the two deletions take effect together, and the lambda's result becomes the
    // method's: false when no row has the name.
    return db_.transaction([&] {
        auto query = db_.prepare("SELECT id FROM accounts WHERE name = ?");
        if (!query.bind(1, name).step()) return false;
        const std::int64_t id = query.integer(0);
        db_.prepare("UPDATE accounts SET password_hash = ?, activated = ? WHERE id = ?")
            .bind(1, hash)
            .bind(2, std::int64_t{activated ? 1 : 0})
            .bind(3, id)
            .run();
        // A reset password must lock out whoever signed in with the old one.
        db_.prepare("DELETE FROM sessions WHERE account_id = ?").bind(1, id).run();
        // An activation still pending was tied to the replaced password, so its rayId stops
        // working as well.
        db_.prepare("DELETE FROM activations WHERE account_id = ?").bind(1, id).run();
        return true;
    });
}

std::optional<Account> AccountStore::verify(std::string_view name, std::string_view password) {
    // Declared outside the block because the row is readable only while the query lives; both
    // values are copied out before the reader is released.
    std::optional<Account> account;
    std::string storedHash;
    {
        auto reader = db_.reader();
        auto query = reader.prepare("SELECT " + std::string(kAccountColumns) +
                                    ", password_hash FROM accounts WHERE name = ?");
        if (query.bind(1, name).step()) {
            account = readAccount(query);
            // Index 5 is password_hash, right after the five shared columns 0 to 4.
            storedHash = query.text(5);
        }
    }
    // The hash runs outside the lock: it is slow by design.
    if (!account) {
        hasher_.verifyNothing(password);
        return std::nullopt;
    }
    // A wrong password gives the same empty result as an unknown name, so callers cannot tell the
    // two apart.
    if (!hasher_.verify(password, storedHash)) return std::nullopt;
    return account;
}

// Neither the old password nor the account's current state is checked here; the caller must have
// done both. Unlike setPassword(), it leaves sessions alone.
void AccountStore::activate(std::int64_t id, std::string_view newPassword) {
    const std::string hash = hasher_.hash(newPassword);
    auto lock = db_.lock();
    db_.transaction([&] {
        db_.prepare("UPDATE accounts SET password_hash = ?, activated = 1 WHERE id = ?")
            .bind(1, hash)
            .bind(2, id)
            .run();
        // Uses up the account's activations, so a rayId cannot set a second password.
        db_.prepare("DELETE FROM activations WHERE account_id = ?").bind(1, id).run();
    });
}

}  // namespace agent_backend
