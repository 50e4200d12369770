// The SQLite store in WAL mode. Writes go through one connection, serialised
// by a mutex, each transaction synced to disk. Reads that are not part of a
// write go through connections of their own, lent from a pool, so that
// requests read side by side and never wait for one another or for a write
// (WAL gives each read a snapshot of what was committed when it began).
// Every statement is prepared with bound parameters, once per SQL text and
// connection: compiling a statement costs more than running most of them,
// so prepared statements are kept and lent out again, reset and with their
// bindings cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace agent_backend {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StatementCache;

class Statement {
  public:
    // A statement of its own, finalised when it ends.
    Statement(sqlite3* db, std::string_view sql);
    // Ends the use of the statement: a lent one goes back to its cache reset
    // (its read ends, its bindings are cleared), even after an error.
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) {
        return bind(index, std::string_view(value));
    }
    Statement& bind(int index, const std::optional<std::string>& value);

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Makes the statement ready to be bound and run again.
    void reset();

    // Columns are numbered from 0.
    int columnCount() const;
    bool isText(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    // The column's text in place: valid until the next step or reset.
    std::string_view textView(int column) const;
    std::optional<std::string> optionalText(int column) const;

  private:
    friend class StatementCache;
    Statement(sqlite3* db, sqlite3_stmt* lent, StatementCache* lender);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    StatementCache* lender_ = nullptr;  // null: the statement is its own
};

// Prepared statements by SQL text. A statement is lent to one user at a time;
// asking for a text whose statement is out gives a statement of its own, so
// nested or repeated uses of one text never share a statement. At most
// kCapacity texts are kept (texts built from values must not grow it
// without bound); beyond it an idle one is finalised.
class StatementCache {
  public:
    static constexpr std::size_t kCapacity = 256;

    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    Statement lend(std::string_view sql);
    // Texts whose statements are kept.
    std::size_t size() const;

  private:
    friend class Statement;
    void giveBack(sqlite3_stmt* stmt);

    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool lent = false;
    };
    sqlite3* db_;
    // Statements are lent under the database lock, but the map must stay
    // sound even for a caller that forgot it.
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<sqlite3_stmt*, Entry*> byStatement_;
};

class Database {
    struct ReadConnection;

  public:
    // A connection for reads only (its statements cannot write), lent from
    // the pool for the reader's life; one thread uses it at a time. No lock
    // is needed or held.
    class Reader {
      public:
        Reader(Reader&& other) noexcept;
        Reader& operator=(Reader&&) = delete;
        ~Reader();

        Statement prepare(std::string_view sql);

      private:
        friend class Database;
        Reader(Database& db, std::unique_ptr<ReadConnection> connection);

        Database* db_;
        std::unique_ptr<ReadConnection> connection_;
    };

    // Read connections kept idle at most; more are closed when given back.
    static constexpr std::size_t kIdleReaders = 64;

    // Opens (creating if needed) the file with WAL, synchronous=FULL and
    // foreign keys, then applies the migrations that are missing.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Hold this while preparing and running statements on the writing
    // connection: for every write, and for reads inside a write's transaction.
    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    // A read connection; reads through it see every committed write.
    [[nodiscard]] Reader reader();

    // A prepared statement for the text, from the cache when it is idle there.
    Statement prepare(std::string_view sql) { return statements_->lend(sql); }
    // Texts whose prepared statements are kept.
    std::size_t cachedStatements() const { return statements_->size(); }
    std::int64_t lastInsertId() const;
    int changes() const;

    // Runs body inside BEGIN IMMEDIATE ... COMMIT (rolled back if it throws).
    // The caller holds lock().
    template <class Body>
    auto transaction(Body&& body) {
        prepare("BEGIN IMMEDIATE").run();
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                prepare("COMMIT").run();
            } else {
                auto result = body();
                prepare("COMMIT").run();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

  private:
    void rollback() noexcept;
    void giveBack(std::unique_ptr<ReadConnection> connection);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
    std::mutex mutex_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<ReadConnection>> idleReaders_;
};

}  // namespace agent_backend
