#include "storage/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "storage/migrations.h"

namespace agent_backend {
namespace {

// The text comes from the connection's latest error, so call this before another SQLite call on db
// can replace it.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// `flags`: SQLITE_PREPARE_PERSISTENT for a statement that is kept.
sqlite3_stmt* compile(sqlite3* db, std::string_view sql, unsigned flags) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed because a string_view need not end in a zero byte. The null tail
    // pointer drops whatever follows the first statement, so sql must hold just one.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &stmt, nullptr) !=
        SQLITE_OK) {
        // A failed prepare leaves stmt null and finalising null does nothing, so the error message
        // is still there for fail.
        sqlite3_finalize(stmt);
        fail(db, "prepare");
    }
    return stmt;
}

sqlite3* open(const std::filesystem::path& file, int flags) {
    // SQLite's memory statistics take one process-wide mutex on every
    // allocation, which request threads reading side by side would all
    // queue on. It can only be switched off before SQLite's first use.
    static const bool kNoMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)kNoMemoryStatistics;
    sqlite3* db = nullptr;
    // NOMUTEX means SQLite does not serialise use of this connection: callers must, through
    // Database::lock() for the writer and by keeping a Reader to one thread.
    if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; its message is copied
        // here because the close frees it.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    // Account commands may run while the server holds the file, and a read
    // may meet a checkpoint.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

struct Database::ReadConnection {
    explicit ReadConnection(const std::filesystem::path& file)
        : db(open(file, SQLITE_OPEN_READWRITE)), statements(std::make_unique<StatementCache>(db)) {
        try {
            statements->lend("PRAGMA query_only = ON").run();
        } catch (...) {
            // The destructor does not run when a constructor throws, so the cache and the
            // connection are released here, in the same order.
            statements.reset();
            sqlite3_close(db);
            throw;
        }
    }
    ~ReadConnection() {
        // A connection with statements left would not close.
        statements.reset();
        sqlite3_close(db);
    }
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    // Declared before statements because members are initialised in this order and the cache is
    // built from db.
    sqlite3* db;
    std::unique_ptr<StatementCache> statements;
};

Database::Reader::Reader(Database& db, std::unique_ptr<ReadConnection> connection)
    : db_(&db), connection_(std::move(connection)) {}

Database::Reader::Reader(Reader&& other) noexcept
    : db_(other.db_), connection_(std::move(other.connection_)) {}

Database::Reader::~Reader() {
    // A moved-from Reader has a null connection and gives nothing back.
    if (connection_) db_->giveBack(std::move(connection_));
}

Statement Database::Reader::prepare(std::string_view sql) {
    return connection_->statements->lend(sql);
}

Database::Reader Database::reader() {
    {
        // The lock covers just the pool, so opening a new connection below does not hold up other
        // threads.
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto connection = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return Reader(*this, std::move(connection));
        }
    }
    return Reader(*this, std::make_unique<ReadConnection>(file_));
}

void Database::giveBack(std::unique_ptr<ReadConnection> connection) {
    std::unique_lock lock(readersMutex_);
    if (idleReaders_.size() < kIdleReaders) {
        idleReaders_.push_back(std::move(connection));
        return;
    }
    // Closing can touch the disk, so it happens after the lock is released. With 64 connections
    // idle, a 65th ends here.
    lock.unlock();
    connection.reset();
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), stmt_(compile(db, sql, 0)) {}

Statement::Statement(sqlite3* db, sqlite3_stmt* lent, StatementCache* lender)
    : db_(db), stmt_(lent), lender_(lender) {}

Statement::~Statement() {
    if (!stmt_) return;
    if (lender_) {
        lender_->giveBack(stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      lender_(std::exchange(other.lender_, nullptr)) {}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so value may go away before the statement runs.
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    if (value) return bind(index, std::string_view(*value));
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other result throws, including SQLITE_BUSY once the busy timeout has run out.
    fail(db_, "step");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

bool Statement::isText(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
    return std::string(textView(column));
}

std::string_view Statement::textView(int column) const {
    // Text must be fetched before its size: this call may convert the value to UTF-8, and the byte
    // count then refers to the converted form. SQL NULL gives an empty view.
    const auto* data = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string_view(reinterpret_cast<const char*>(data),
                                   static_cast<std::size_t>(size))
                : std::string_view();
}

std::optional<std::string> Statement::optionalText(int column) const {
    // Checked before reading the text, which would turn NULL into an empty string and may leave
    // the column's type undefined.
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

StatementCache::~StatementCache() {
    for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
}

Statement StatementCache::lend(std::string_view sql) {
    std::lock_guard lock(mutex_);
    const std::string key(sql);
    if (const auto found = entries_.find(key); found != entries_.end()) {
        // The text is already in use, for example by an outer loop running the same query, so this
        // caller gets an uncached statement that is finalised when it ends.
        if (found->second.lent) return Statement(db_, sql);
        found->second.lent = true;
        return Statement(db_, found->second.stmt, this);
    }
    // At 256 texts an idle entry makes room and leaves both maps. If all are lent, nothing can be
    // evicted and the new statement stays outside the cache.
    if (entries_.size() >= kCapacity) {
        const auto idle = std::find_if(entries_.begin(), entries_.end(),
                                       [](const auto& item) { return !item.second.lent; });
        if (idle == entries_.end()) return Statement(db_, sql);
        byStatement_.erase(idle->second.stmt);
        sqlite3_finalize(idle->second.stmt);
        entries_.erase(idle);
    }
    // Compiled before the maps change, so SQL that fails to compile leaves no entry behind.
    sqlite3_stmt* stmt = compile(db_, sql, SQLITE_PREPARE_PERSISTENT);
    Entry& entry = entries_[key];
    entry = Entry{stmt, true};
    // The pointer stays valid as the map grows, because unordered_map does not move its elements
    // when it rehashes.
    byStatement_[stmt] = &entry;
    return Statement(db_, stmt, this);
}

std::size_t StatementCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void StatementCache::giveBack(sqlite3_stmt* stmt) {
    // Ends a read the statement may still hold open, and keeps no value of
    // this use for the next one. The error reset may repeat was reported
    // by step already.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::lock_guard lock(mutex_);
    if (const auto found = byStatement_.find(stmt); found != byStatement_.end()) {
        found->second->lent = false;
    }
}

Database::Database(const std::filesystem::path& file)
    : file_(file), db_(open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    statements_ = std::make_unique<StatementCache>(db_);
    try {
        prepare("PRAGMA journal_mode = WAL").run();
        prepare("PRAGMA synchronous = FULL").run();
        // A burst of writes grows the write-ahead log; once checkpointed it
        // is cut back to this size instead of keeping the burst's.
        prepare("PRAGMA journal_size_limit = 8388608").run();
        prepare("PRAGMA foreign_keys = ON").run();
        migrate(*this);
    } catch (...) {
        statements_.reset();
        sqlite3_close(db_);
        throw;
    }
}

Database::~Database() {
    // Readers still lent out must have ended by now, because their destructors call back into this
    // object.
    idleReaders_.clear();
    // A connection with statements left would not close.
    statements_.reset();
    sqlite3_close(db_);
}

std::int64_t Database::lastInsertId() const {
    // The value belongs to the connection, so read it under the same lock() as the insert; another
    // thread's insert would replace it.
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

void Database::rollback() noexcept {
    // Compiled directly instead of through the cache, whose lend may throw while this function is
    // noexcept. A failing ROLLBACK is ignored because SQLite may already have ended the
    // transaction itself after an error.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "ROLLBACK", -1, &stmt, nullptr) == SQLITE_OK) sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

}  // namespace agent_backend
