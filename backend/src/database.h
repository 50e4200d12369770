// The SQLite store: one connection shared by all request threads, serialised
// by a mutex (the back end's load is a handful of staff consoles). Every
// statement is prepared with bound parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace agent_backend {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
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
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
  public:
    // Opens (creating if needed) the file with WAL, synchronous=FULL and
    // foreign keys, then applies the migrations that are missing.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Hold this while preparing and running statements.
    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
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

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace agent_backend
