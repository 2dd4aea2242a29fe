#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::services::detail {

// The services' small SQLite files (analytics, notifications): WAL journal, synchronous=NORMAL (a
// crash of the game loses nothing that was committed), a busy timeout so the command-line readers can
// open the file while a game runs. An empty path opens a database in memory.
class SqliteDb {
public:
    class Statement {
    public:
        Statement(SqliteDb& db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& Bind(int index, std::string_view text);
        Statement& Bind(int index, std::int64_t value);
        // Runs to completion; false (logged) on failure.
        bool Run();
        // Steps one row; false at the end or on failure.
        bool Next();
        std::string Text(int column) const;
        std::int64_t Int(int column) const;
        bool IsNull(int column) const;
        bool ok() const { return stmt_ != nullptr; }

    private:
        SqliteDb& db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // Opens (creating the file and its folder unless readOnly) and runs `schema`. On failure the
    // object is closed, with one error logged naming the file. A read-only database logs nothing: its
    // readers report what went wrong themselves.
    SqliteDb(const std::filesystem::path& file, std::string_view schema, bool readOnly = false);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    bool Exec(std::string_view sql);
    const std::string& name() const { return name_; }
    // Logs a failure once per run of failures, naming the file.
    void ReportFailure(std::string_view what);

private:
    sqlite3* db_ = nullptr;
    std::string name_;
    bool failing_ = false;
    bool quiet_ = false;
};

}  // namespace engine::services::detail
