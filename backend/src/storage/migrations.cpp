#include "storage/migrations.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "storage/database.h"

namespace agent_backend {
namespace {

struct Migration {
    int version;
    std::vector<std::string_view> statements;
};

const std::vector<Migration>& allMigrations() {
    static const std::vector<Migration> migrations = {
        {1,
         {
             R"sql(CREATE TABLE accounts (
                 id INTEGER PRIMARY KEY,
                 name TEXT NOT NULL UNIQUE,
                 password_hash TEXT NOT NULL,
                 activated INTEGER NOT NULL,
                 permission TEXT NOT NULL,
                 created_at INTEGER NOT NULL))sql",
             // state: 0 active, 1 replaced by a newer sign-in of the account.
             // Keys are stored protected (see SecretProtector); the challenge
             // only as its hash.
             R"sql(CREATE TABLE sessions (
                 id INTEGER PRIMARY KEY,
                 account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
                 token_hash TEXT NOT NULL UNIQUE,
                 state INTEGER NOT NULL,
                 challenge_hash TEXT,
                 pending_key TEXT,
                 shared_key TEXT,
                 created_at INTEGER NOT NULL))sql",
             "CREATE INDEX sessions_account ON sessions(account_id)",
             R"sql(CREATE TABLE activations (
                 ray_hash TEXT PRIMARY KEY,
                 account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
                 expires_at INTEGER NOT NULL))sql",
             R"sql(CREATE TABLE request_log (
                 id INTEGER PRIMARY KEY,
                 request_time_ms INTEGER NOT NULL,
                 respond_time_ms INTEGER NOT NULL,
                 status INTEGER NOT NULL,
                 request_url TEXT NOT NULL,
                 request_method TEXT NOT NULL,
                 request_ip TEXT NOT NULL,
                 request_port INTEGER NOT NULL,
                 server_port INTEGER NOT NULL,
                 request_host TEXT NOT NULL,
                 request_content TEXT NOT NULL,
                 request_headers TEXT NOT NULL,
                 request_token_authenticator TEXT NOT NULL,
                 request_token TEXT NOT NULL,
                 user_id TEXT NOT NULL,
                 respond_content TEXT NOT NULL,
                 respond_headers TEXT NOT NULL))sql",
             "CREATE INDEX request_log_time ON request_log(request_time_ms)",
             R"sql(CREATE TABLE demo_seeds (
                 feature TEXT PRIMARY KEY,
                 seeded_at INTEGER NOT NULL))sql",
         }},
        // Hospitals with their departments and doctors. Ids are random texts
        // (they travel verbatim in paths); lists keep creation order by rowid.
        // geo_area is the city id the hospital was filed under. fee: hundredths
        // of a yuan.
        {2,
         {
             R"sql(CREATE TABLE hospitals (
                 id TEXT PRIMARY KEY,
                 name TEXT NOT NULL,
                 area_name TEXT NOT NULL,
                 address TEXT NOT NULL,
                 introduction TEXT NOT NULL,
                 cover TEXT NOT NULL,
                 geo_area TEXT NOT NULL))sql",
             R"sql(CREATE TABLE departments (
                 id TEXT PRIMARY KEY,
                 hospital_id TEXT NOT NULL REFERENCES hospitals(id) ON DELETE CASCADE,
                 name TEXT NOT NULL))sql",
             "CREATE INDEX departments_hospital ON departments(hospital_id)",
             R"sql(CREATE TABLE doctors (
                 id TEXT PRIMARY KEY,
                 department_id TEXT NOT NULL REFERENCES departments(id) ON DELETE CASCADE,
                 name TEXT NOT NULL,
                 fee INTEGER NOT NULL CHECK (fee >= 1)))sql",
             "CREATE INDEX doctors_department ON doctors(department_id)",
         }},
        // Sessions end after an idle time: when each was last used.
        {3,
         {
             "ALTER TABLE sessions ADD COLUMN last_used_at INTEGER",
             "UPDATE sessions SET last_used_at = created_at",
         }},
        // The service catalogue. fee columns: hundredths of a yuan; discounts
        // whole percentages; enabled 1 while on sale. plan names a built-in
        // charging rule; type of a service: 1 agency, 2 inquiry.
        {4,
         {
             R"sql(CREATE TABLE goods (
                 id TEXT PRIMARY KEY,
                 type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 4),
                 name TEXT NOT NULL,
                 fee INTEGER NOT NULL CHECK (fee >= 1),
                 discount INTEGER NOT NULL CHECK (discount BETWEEN 1 AND 100),
                 secondary_discount INTEGER NOT NULL CHECK (secondary_discount BETWEEN 1 AND 100),
                 enabled INTEGER NOT NULL))sql",
             R"sql(CREATE TABLE consult_goods (
                 id TEXT PRIMARY KEY,
                 name TEXT NOT NULL,
                 fee INTEGER NOT NULL CHECK (fee >= 1),
                 discount INTEGER NOT NULL CHECK (discount BETWEEN 1 AND 100),
                 secondary_discount INTEGER NOT NULL CHECK (secondary_discount BETWEEN 1 AND 100),
                 duration_of_day INTEGER NOT NULL CHECK (duration_of_day >= 1),
                 enabled INTEGER NOT NULL))sql",
             R"sql(CREATE TABLE inquiry_duration_services (
                 id TEXT PRIMARY KEY,
                 name TEXT NOT NULL,
                 hour_fee INTEGER NOT NULL CHECK (hour_fee >= 1),
                 hour_start INTEGER NOT NULL CHECK (hour_start >= 0),
                 step1_fee INTEGER NOT NULL CHECK (step1_fee >= 0),
                 step2_fee INTEGER NOT NULL CHECK (step2_fee >= 0),
                 step3_fee INTEGER NOT NULL CHECK (step3_fee >= 0),
                 plan INTEGER NOT NULL,
                 type INTEGER NOT NULL CHECK (type IN (1, 2)),
                 enabled INTEGER NOT NULL))sql",
         }},
        // News notices. images: a JSON array of picture values in display
        // order; enabled 1 while the notice is shown to users.
        {5,
         {
             R"sql(CREATE TABLE notices (
                 id TEXT PRIMARY KEY,
                 title TEXT NOT NULL,
                 content TEXT NOT NULL,
                 enabled INTEGER NOT NULL,
                 images TEXT NOT NULL))sql",
         }},
        // Agency orders: record is the order as the console lists it (JSON),
        // choices what the patient chose with the pictures of the order, and
        // terms the inquiry-duration service it was sold with. order_events
        // logs every change: who did what, when.
        {6,
         {
             R"sql(CREATE TABLE agent_orders (
                 id TEXT PRIMARY KEY,
                 record TEXT NOT NULL,
                 choices TEXT NOT NULL,
                 terms TEXT NOT NULL,
                 created_at INTEGER NOT NULL))sql",
             R"sql(CREATE TABLE order_events (
                 id INTEGER PRIMARY KEY,
                 order_id TEXT NOT NULL REFERENCES agent_orders(id) ON DELETE CASCADE,
                 at_ms INTEGER NOT NULL,
                 actor TEXT NOT NULL,
                 action TEXT NOT NULL,
                 detail TEXT NOT NULL))sql",
             "CREATE INDEX order_events_order ON order_events(order_id)",
         }},
        // Inquiry orders, kept as the agency orders are (record, choices,
        // terms, with their own event log), and consultation-service orders:
        // record is the order with its purchases; its step and remaining days
        // are worked out from its dates whenever it is listed.
        {7,
         {
             R"sql(CREATE TABLE inquiry_orders (
                 id TEXT PRIMARY KEY,
                 record TEXT NOT NULL,
                 choices TEXT NOT NULL,
                 terms TEXT NOT NULL,
                 created_at INTEGER NOT NULL))sql",
             R"sql(CREATE TABLE inquiry_order_events (
                 id INTEGER PRIMARY KEY,
                 order_id TEXT NOT NULL REFERENCES inquiry_orders(id) ON DELETE CASCADE,
                 at_ms INTEGER NOT NULL,
                 actor TEXT NOT NULL,
                 action TEXT NOT NULL,
                 detail TEXT NOT NULL))sql",
             "CREATE INDEX inquiry_order_events_order ON inquiry_order_events(order_id)",
             R"sql(CREATE TABLE consult_orders (
                 id TEXT PRIMARY KEY,
                 record TEXT NOT NULL,
                 created_at INTEGER NOT NULL))sql",
         }},
        // Every sealed request body a session has had accepted, by the
        // SHA-256 of its ciphertext, kept while the session lasts; the
        // session counts them, as its number is limited.
        {8,
         {
             "ALTER TABLE sessions ADD COLUMN sealed_requests INTEGER NOT NULL DEFAULT 0",
             R"sql(CREATE TABLE sealed_requests (
                 session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
                 digest TEXT NOT NULL,
                 PRIMARY KEY (session_id, digest)) WITHOUT ROWID)sql",
         }},
    };
    return migrations;
}

}  // namespace

void migrate(Database& db) {
    auto lock = db.lock();
    db.prepare("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)").run();
    // Features add their migrations independently, so a database may hold a
    // later version without an earlier one: apply every version not recorded.
    std::set<int> applied;
    {
        auto query = db.prepare("SELECT version FROM schema_version");
        while (query.step()) applied.insert(static_cast<int>(query.integer(0)));
    }
    const auto& migrations = allMigrations();
    int newestKnown = 0;
    for (const Migration& migration : migrations)
        newestKnown = std::max(newestKnown, migration.version);
    if (!applied.empty() && *applied.rbegin() > newestKnown) {
        throw DatabaseError("the database has schema version " + std::to_string(*applied.rbegin()) +
                            ", newer than this program knows");
    }
    for (const Migration& migration : migrations) {
        if (applied.count(migration.version) != 0) continue;
        db.transaction([&] {
            for (std::string_view sql : migration.statements) db.prepare(sql).run();
            db.prepare("INSERT INTO schema_version (version) VALUES (?)")
                .bind(1, static_cast<std::int64_t>(migration.version))
                .run();
        });
    }
}

}  // namespace agent_backend
