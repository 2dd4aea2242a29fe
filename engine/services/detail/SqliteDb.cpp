/*
 * Wraps an SQLite connection and its prepared statements so that failures come back as false, with
 * a log line unless the database is read-only. A connection that did not open keeps a null db_, a
 * statement on it keeps a null stmt_, and Exec, Bind, Run and Next check for that. Columns are to
 * be read only after Next returned true.
 */
#include "engine/services/detail/SqliteDb.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine::services::detail {

SqliteDb::SqliteDb(const std::filesystem::path& file, std::string_view schema, bool readOnly)
    : name_(file.empty() ? std::string("(memory)") : file.string()), quiet_(readOnly)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (!file.empty() && !readOnly) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    const std::string path = file.empty() ? std::string(":memory:") : file.string();
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the error message
        // and must still be closed; a null one means memory ran out.
        if (!quiet_) Log::Error(name_ + ": cannot open: " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!readOnly) {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
    }
    // A failed schema closes the database, so isOpen also tells that the schema ran.
    if (!schema.empty() && !Exec(schema)) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteDb::~SqliteDb()
{
    sqlite3_close(db_);
}

bool SqliteDb::Exec(std::string_view sql)
{
    if (!db_) return false;
    char* message = nullptr;
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ReportFailure(message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    failing_ = false;
    return true;
}

void SqliteDb::ReportFailure(std::string_view what)
{
    // failing_ is cleared by a successful Exec or Run, not by Next. Two failures, a successful Run
    // and a third failure therefore log two lines: the first and the third failure.
    if (failing_ || quiet_) return;
    failing_ = true;
    Log::Error(name_ + ": " + std::string(what));
}

SqliteDb::Statement::Statement(SqliteDb& db, std::string_view sql) : db_(db)
{
    if (!db.db_) return;
    if (sqlite3_prepare_v2(db.db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        db.ReportFailure(sqlite3_errmsg(db.db_));
        stmt_ = nullptr;
    }
}

SqliteDb::Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not live until Run.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int index, std::int64_t value)
{
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

bool SqliteDb::Statement::Run()
{
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    // Resetting lets the statement run again; its bindings are kept.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        db_.ReportFailure(sqlite3_errmsg(db_.db_));
        return false;
    }
    db_.failing_ = false;
    return true;
}

bool SqliteDb::Statement::Next()
{
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) db_.ReportFailure(sqlite3_errmsg(db_.db_));
    return false;
}

std::string SqliteDb::Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The bytes are counted after the text call, so the count fits the UTF-8 form. Passing it
    // keeps embedded zeros; NULL becomes an empty string.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool SqliteDb::Statement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteDb::Statement::Int(int column) const
{
    // NULL reads as 0 here; use IsNull where the two differ.
    return sqlite3_column_int64(stmt_, column);
}

}  // namespace engine::services::detail
