/*
 * Keeps typed preferences in an in-memory map that answers reads, and writes changes through to an
 * SQLite file. One State behind a mutex holds the map, the open connection and the keys whose
 * write is still owed. A setter changes the map first and then tries the file; what fails or waits
 * for a group stays pending until a later write, save, group end or close flushes it in one
 * transaction. Opening checks the file, moves an unreadable one aside and starts afresh. Without a
 * file the map still works, but nothing outlives the process.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The stored type codes are part of the file format: never renumber them.
enum TypeCode : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

// Column names, order and primary key must match the list in CheckSchema, or the next open would
// judge the file unreadable and move it aside.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN "
    "(0,1,2)), value NOT NULL) WITHOUT ROWID";
// Type and value are replaced together, so a key that goes from int to string never keeps its old
// type code.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key,type,value) VALUES(?1,?2,?3) ON CONFLICT(key) DO UPDATE SET type=excluded.type, "
    "value=excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key=?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// Long enough to ride out another process's checkpoint, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 2000;

using Value = std::variant<std::int32_t, float, std::string>;
using Mirror = std::map<std::string, Value, std::less<>>;

struct DbCloser {
    // close_v2 tolerates statements that are still alive, so teardown order cannot leak the handle.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Members are destroyed in reverse order, so the statements are finalized before the database
// handle closes.
struct Connection {
    Db db;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
};

// SQLite's message belongs to the latest call on the connection, so this must run before another
// call on it. Without a handle only the general text for the code is available.
std::string Describe(sqlite3* db, int rc)
{
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

// A row with the columns "key" and 1 is held as "key|1", which lets callers compare whole results
// with literals.
struct QueryResult {
    int rc = SQLITE_OK;
    std::vector<std::string> rows;  // columns joined with '|'
};

// Runs one statement to its end. A failure midway keeps the rows read so far, so callers must look
// at rc before they trust rows. A NULL column adds nothing between its separators.
QueryResult Query(sqlite3* db, const char* sql)
{
    QueryResult result;
    sqlite3_stmt* raw = nullptr;
    result.rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (result.rc != SQLITE_OK) return result;
    while ((result.rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            if (i > 0) row += '|';
            // The text is asked for before its byte count, because reading a number as text
            // converts it and the count then refers to the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            if (text) row.append(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, i)));
        }
        result.rows.push_back(std::move(row));
    }
    // A finished statement reports SQLITE_DONE; turning it into SQLITE_OK leaves callers one
    // success value to test.
    if (result.rc == SQLITE_DONE) result.rc = SQLITE_OK;
    return result;
}

int Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A null pointer would bind SQL NULL, which the NOT NULL columns reject; an empty view may carry one.
const char* DataOrEmpty(std::string_view text)
{
    return text.data() ? text.data() : "";
}

// Links are not followed, so a dangling link still counts as existing. An error other than "no
// such file" counts as existing too, so a name that cannot be examined is not taken for a free
// one.
bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) || (ec && ec != std::errc::no_such_file_or_directory);
}

// The status steers OpenLocked: Unreadable leads to a move aside and one more attempt, while
// Failed is reported with the file left where it is. ValidateReadOnly also looks at rc to tell
// which failures are due only to its read-only connection.
enum class OpenStatus { Ok, Unreadable, Failed };
struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
    int rc = SQLITE_OK;
};

// Only "this is not our data" moves a file aside; a locked, unreachable or read-only file is left alone.
OpenResult Classify(sqlite3* db, int rc)
{
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    const bool unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {unreadable ? OpenStatus::Unreadable : OpenStatus::Failed, Describe(db, rc), rc};
}

OpenResult CheckSchema(sqlite3* db)
{
    QueryResult tables =
        Query(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    if (tables.rc != SQLITE_OK) return Classify(db, tables.rc);
    if (tables.rows.empty()) return {};  // a new, empty database
    QueryResult columns = Query(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (columns.rc != SQLITE_OK) return Classify(db, columns.rc);
    if (columns.rows.empty()) return {OpenStatus::Unreadable, "it holds other tables but no prefs table"};
    const std::vector<std::string> expected{"key|1", "type|0", "value|0"};
    if (columns.rows != expected) return {OpenStatus::Unreadable, "its prefs table has different columns"};
    return {};
}

// Rows that do not match their type code are skipped rather than failing the whole file: they can only
// come from another writer, and every other preference is still good.
OpenResult LoadRows(sqlite3* db, Mirror& mirror)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return Classify(db, rc);
    int skipped = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // The length comes from SQLite rather than from a terminator, so a key with a zero byte
        // inside is kept whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const int type = sqlite3_column_int(raw, 1);
        // The storage class is read before the value, since a converting read would leave it
        // undefined.
        const int storage = sqlite3_column_type(raw, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(raw, 2);
            // SQLite integers have 64 bits. One that does not fit, such as 2147483648, falls
            // through to the skipped count instead of wrapping to a negative number.
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                mirror[std::move(key)] = static_cast<std::int32_t>(value);
                continue;
            }
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // WriteKey widens a float to double, which is exact, so narrowing it here gives back
            // the same float. A whole number stored as an integer is accepted as well.
            mirror[std::move(key)] = static_cast<float>(sqlite3_column_double(raw, 2));
            continue;
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            mirror[std::move(key)] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
            continue;
        }
        ++skipped;
    }
    // Any other ending means the read broke off. The mirror may then hold part of the rows, which
    // OpenLocked clears.
    if (rc != SQLITE_DONE) return Classify(db, rc);
    if (skipped > 0) {
        Log::Warning("PlayerPrefs: ignored " + std::to_string(skipped) +
                     " stored value(s) whose type does not match their type code");
    }
    return {};
}

OpenResult Validate(sqlite3* db)
{
    // Opening a connection hardly touches the file, so content that is not a database usually
    // shows up at this first real read. A sound file answers with the single row "ok"; anything
    // else is a description of damage.
    QueryResult check = Query(db, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return Classify(db, check.rc);
    if (check.rows != std::vector<std::string>{"ok"}) {
        return {OpenStatus::Unreadable,
                "damaged: " + (check.rows.empty() ? "no result" : check.rows.front())};
    }
    return CheckSchema(db);
}

// Judges an existing file on a read-only connection first: a read-write connection would truncate a -wal
// it cannot use and checkpoint into a damaged file when it closes, destroying the evidence we keep.
OpenResult ValidateReadOnly(const fs::path& file)
{
    // A read-only open cannot create a file, so a missing one is left for the read-write open in
    // TryOpen.
    if (!Exists(file)) return {};
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return {};  // judged again on the read-write connection
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    OpenResult result = Validate(db.get());
    // A read-only connection cannot replay a rollback journal or rebuild a WAL index alone; those files
    // are judged on the read-write connection instead.
    const int primary = result.rc & 0xff;
    if (result.status == OpenStatus::Failed && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN))
        return {};
    return result;
}

// The suffixes SQLite adds to the database name for its write-ahead log, that log's shared index
// and the rollback journal. MoveAside renames them in this order.
constexpr std::array<const char*, 3> kCompanions{"-wal", "-shm", "-journal"};

const char* KindOf(const fs::file_status& status)
{
    switch (status.type()) {
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        default: return "not a regular file";
    }
}

// SQLite would open whatever is at the path: a FIFO blocks the open for ever, a directory or a device
// fails later with a vaguer message. Symbolic links count as what they point to.
OpenResult CheckFileTypes(const fs::path& file)
{
    std::vector<fs::path> paths{file};
    // SQLite opens these files by itself when it needs them, so they get the same check as the
    // database. Missing ones pass, as a new database has none.
    for (const char* suffix : kCompanions) paths.emplace_back(file.string() + suffix);
    for (const fs::path& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return {OpenStatus::Failed, "'" + path.string() + "' cannot be examined: " + ec.message()};
        if (fs::exists(status) && !fs::is_regular_file(status))
            return {OpenStatus::Failed, "'" + path.string() + "' is " + KindOf(status) + ", not a file"};
    }
    return {};
}

// A full disk or a file system that refuses writes shows only at the first commit: find out at open,
// before a game is played unsaved. The probe row is gone again once the commit lands.
OpenResult ProbeWrite(sqlite3* db)
{
    // The probe key is a blob, which a TEXT column stores unchanged and which never equals a text
    // key, so the DELETE cannot hit a preference written by WriteKey. BEGIN IMMEDIATE takes the
    // write lock at once, so a lock held elsewhere also shows here.
    constexpr const char* kProbe =
        "BEGIN IMMEDIATE; INSERT INTO prefs(key,type,value) VALUES(x'00',0,0) ON CONFLICT(key) DO NOTHING; "
        "DELETE FROM prefs WHERE key=x'00'; COMMIT";
    if (const int rc = Exec(db, kProbe); rc != SQLITE_OK) {
        OpenResult failed{OpenStatus::Failed, "it cannot be written: " + Describe(db, rc), rc};
        // Ends the transaction if the failure left one open; if BEGIN itself failed, this only
        // returns an error that is ignored. The reason is composed before it because this call
        // replaces the connection's message.
        Exec(db, "ROLLBACK");
        return failed;
    }
    return {};
}

// The order matters: file types are checked before SQLite opens anything, and the read-only
// verdict comes before a connection that may write. The connection is handed over as the last
// step, so a failed attempt closes its own handle. The mirror may be partly filled on failure and
// is the caller's to clear.
OpenResult TryOpen(const fs::path& file, Connection& connection, Mirror& mirror)
{
    if (OpenResult types = CheckFileTypes(file); types.status != OpenStatus::Ok) return types;
    if (OpenResult early = ValidateReadOnly(file); early.status != OpenStatus::Ok) return early;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite normally provides a handle even when the open fails, so it is owned before rc is
    // tested. It also supplies the error message.
    Db db(raw);
    if (rc != SQLITE_OK) return {OpenStatus::Failed, Describe(db.get(), rc), rc};
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; every save would then fail in play.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return {OpenStatus::Failed, "the file can be read but not written (read-only)", SQLITE_READONLY};
    // Checked again because the read-only pass gives no verdict on a new file or on one whose
    // journal it could not recover.
    if (OpenResult valid = Validate(db.get()); valid.status != OpenStatus::Ok) return valid;

    // WAL + synchronous=FULL: each commit is on disk when sqlite3_step returns, and a crash at any point
    // leaves a file SQLite recovers on the next open. synchronous is per connection, so set every time.
    QueryResult journal = Query(db.get(), "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_OK) return Classify(db.get(), journal.rc);
    if (journal.rows != std::vector<std::string>{"wal"}) {
        Log::Warning("PlayerPrefs: '" + file.string() +
                     "' cannot use a write-ahead log; using journal mode " +
                     (journal.rows.empty() ? std::string("?") : journal.rows.front()));
    }
    if ((rc = Exec(db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK) return Classify(db.get(), rc);
    if ((rc = Exec(db.get(), kCreateTable)) != SQLITE_OK) return Classify(db.get(), rc);
    if (OpenResult load = LoadRows(db.get(), mirror); load.status != OpenStatus::Ok) return load;
    if (OpenResult probe = ProbeWrite(db.get()); probe.status != OpenStatus::Ok) return probe;

    Connection opened;
    // Prepared once and reused for each write, which the PERSISTENT flag tells SQLite. Preparing
    // needs the prefs table, so this comes after kCreateTable has run.
    for (auto [sql, target] : {std::pair{kUpsert, &opened.upsert}, std::pair{kDelete, &opened.erase},
                               std::pair{kDeleteAll, &opened.eraseAll}}) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        target->reset(statement);
        if (rc != SQLITE_OK) return Classify(db.get(), rc);
    }
    opened.db = std::move(db);
    connection = std::move(opened);
    return {};
}

// Renames the file and its journal companions to "<name>.corrupt-YYYYMMDD-HHMMSS[.N]", never over an
// existing file. Companions go first: a stale -wal left beside a fresh database would be replayed into it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;

    // A name is free only if its companion names are free too; otherwise renaming a -wal could
    // replace the one kept with an earlier copy.
    auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kCompanions) {
            if (Exists(candidate + suffix)) return true;
        }
        return false;
    };
    std::string target = base;
    // Tries the bare name, then .1, .2 and so on up to .999. With the bare name and .1 taken, the
    // result ends in .2.
    for (int n = 1; taken(target); ++n) {
        if (n > 999) {
            why = "too many earlier copies named '" + base + "'";
            return std::nullopt;
        }
        target = base + "." + std::to_string(n);
    }

    std::vector<std::pair<fs::path, fs::path>> moved;
    // Each finished rename is recorded, so a later failure can put the earlier files back in
    // reverse order. The reason is composed before that, because the undo reuses ec.
    auto move = [&](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (!ec) {
            moved.emplace_back(from, to);
            return true;
        }
        why = "renaming '" + from.string() + "' failed: " + ec.message();
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
        return false;
    };
    for (const char* suffix : kCompanions) {
        // The suffix goes after the new name, so SQLite still pairs the kept log with the kept
        // database when someone opens it.
        const fs::path companion = file.string() + suffix;
        if (Exists(companion) && !move(companion, target + suffix)) return std::nullopt;
    }
    if (!move(file, target)) return std::nullopt;
    return fs::path(target);
}

// The mutex guards every field. Pending holds only key names; values are taken from the mirror at
// flush time, so a key set ten times while waiting costs one write. A path is recorded only after
// a successful open.
struct State {
    std::mutex mutex;
    std::optional<Connection> file;
    fs::path path;
    Mirror mirror;
    // Keys whose last write did not reach the file; clearPending means a DeleteAll did not either.
    std::set<std::string, std::less<>> pending;
    bool clearPending = false;
    // CloseLocked leaves this count alone, because a Group still alive across a close or reopen
    // will decrement it later.
    int groups = 0;  // open PlayerPrefs::Group scopes: writes wait in pending for the last to end
    bool failing = false;
    bool warnedMemoryOnly = false;
};

State& GetState()
{
    // Built on first use, with initialization that C++ makes thread-safe, so code running during
    // static initialization elsewhere can already call it.
    static State state;
    return state;
}

// Returns false when the store runs in memory only (after logging that once).
bool HasFile(State& s)
{
    if (s.file) return true;
    if (!s.warnedMemoryOnly) {
        s.warnedMemoryOnly = true;
        Log::Warning(
            "PlayerPrefs: no preference file is open; preferences live in memory only and are lost "
            "at exit");
    }
    return false;
}

// Opens the file into the state; returns why it could not be used, or nothing.
std::optional<std::string> OpenLocked(State& s, const fs::path& file, Mirror& mirror)
{
    // The caller holds the mutex and records the path itself. The map is a parameter because
    // EnsureFileInPlace loads into a scratch one to keep the live mirror. The state gets the
    // connection only on success.
    mirror.clear();
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) return "cannot create the folder '" + file.parent_path().string() + "': " + ec.message();
    }
    Connection connection;
    OpenResult result = TryOpen(file, connection, mirror);
    if (result.status == OpenStatus::Unreadable) {
        // Rows read before the damage showed must not be mixed into the fresh database.
        mirror.clear();
        std::string why;
        const std::optional<fs::path> target = MoveAside(file, why);
        if (!target) {
            return "'" + file.string() + "' cannot be read (" + result.reason +
                   ") and could not be moved aside (" + why + "); it is left untouched";
        }
        Log::Error("PlayerPrefs: '" + file.string() + "' cannot be read (" + result.reason +
                   "); moved it to '" + target->string() + "' and started with default preferences");
        // The path is free now, so this normally creates an empty database. A second Unreadable is
        // not moved again but falls into the failure below.
        result = TryOpen(file, connection, mirror);
    }
    if (result.status != OpenStatus::Ok) {
        mirror.clear();
        return "cannot open '" + file.string() + "': " + result.reason;
    }
    s.file = std::move(connection);
    return std::nullopt;
}

void LogOpenFailure(const std::string& why)
{
    Log::Error("PlayerPrefs: " + why + "; preferences stay in memory only");
}

// The statement is shared between writes, so it must be reset before its next use. Text is bound
// with SQLITE_STATIC, which stores only the pointer; clearing the bindings drops it before the
// caller's string goes away.
bool StepAndReset(State& s, sqlite3_stmt* statement, std::string& error)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = Describe(s.file->db.get(), rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

// Writes the mirror's current state of one key: its value, or its absence.
bool WriteKey(State& s, std::string_view key, std::string& error)
{
    // Needs an open file and a mirror that already holds the change. After SetInt("lives", 3) this
    // binds "lives", 0 and 3 for the upsert; after DeleteKey("lives") the lookup fails and the
    // delete runs, which does nothing when there is no row.
    const auto it = s.mirror.find(key);
    sqlite3_stmt* statement = it == s.mirror.end() ? s.file->erase.get() : s.file->upsert.get();
    sqlite3_bind_text64(statement, 1, DataOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (it != s.mirror.end()) {
        const Value& value = it->second;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(statement, 2, kTypeInt);
            sqlite3_bind_int(statement, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(statement, 2, kTypeFloat);
            sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(statement, 2, kTypeString);
            // A std::string never returns a null pointer, so an empty value is bound as empty text
            // and passes the NOT NULL column.
            sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    return StepAndReset(s, statement, error);
}

// Writes everything that failed earlier in one transaction.
bool FlushPending(State& s, std::string& error)
{
    // Needs an open file. With a and b in the mirror and b and c pending, c having been deleted,
    // this writes b and removes c. If clearPending is set, it empties the table and inserts a and
    // b, so c needs no step of its own.
    if (s.pending.empty() && !s.clearPending) return true;
    sqlite3* db = s.file->db.get();
    if (const int rc = Exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        error = Describe(db, rc);
        return false;
    }
    bool ok = true;
    if (s.clearPending) {
        ok = StepAndReset(s, s.file->eraseAll.get(), error);
        for (auto it = s.mirror.begin(); ok && it != s.mirror.end(); ++it) ok = WriteKey(s, it->first, error);
    } else {
        for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) ok = WriteKey(s, *it, error);
    }
    if (ok) {
        // A commit can fail by itself, for instance on a full disk, so it counts as part of the
        // write.
        if (const int rc = Exec(db, "COMMIT"); rc != SQLITE_OK) {
            error = Describe(db, rc);
            ok = false;
        }
    }
    if (!ok) {
        Exec(db, "ROLLBACK");
        return false;
    }
    // Forgotten only after the commit. On a failure before this point the whole set stays owed and
    // the next flush repeats it.
    s.pending.clear();
    s.clearPending = false;
    return true;
}

// Logs only when the outcome changes: fail, fail, ok gives one error and one info line. Callers
// pass ok only once nothing older is owed, which the info line relies on.
void ReportWrite(State& s, bool ok, const std::string& error)
{
    if (ok && s.failing) {
        s.failing = false;
        Log::Info("PlayerPrefs: writing to '" + s.path.string() + "' works again; earlier changes are saved");
    } else if (!ok && !s.failing) {
        // One line for a whole run of failures: a full disk would otherwise log on every set.
        s.failing = true;
        Log::Error("PlayerPrefs: cannot write to '" + s.path.string() + "': " + error +
                   "; changes are kept in memory and retried");
    }
}

// SQLite keeps writing into a file that was deleted or replaced under it, and those writes would vanish
// at exit. Recreate the file at its path from the mirror instead.
bool EnsureFileInPlace(State& s)
{
    int moved = 0;
    // A file system layer that cannot answer this question returns an error, which counts as still
    // in place.
    if (sqlite3_file_control(s.file->db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
        !moved) {
        return true;
    }
    s.file.reset();
    Log::Error("PlayerPrefs: '" + s.path.string() + "' was removed or replaced while open; recreating it");
    // Only a place for OpenLocked to load into; its rows are dropped, and s.mirror stays as it
    // was.
    Mirror onDisk;
    if (std::optional<std::string> failure = OpenLocked(s, s.path, onDisk)) {
        LogOpenFailure(*failure);
        // From here on the store is memory only: s.file is already empty, and Path() must not name
        // a file that is not in use.
        s.path.clear();
        return false;
    }
    s.clearPending = true;  // the memory state wins over whatever is now at the path
    return true;
}

void WriteThrough(State& s, std::string_view key)
{
    if (!HasFile(s)) return;
    // While a group is open only the name is noted. The last group to end writes the value the
    // mirror holds by then.
    if (s.groups > 0) {
        s.pending.emplace(key);
        return;
    }
    if (!EnsureFileInPlace(s)) return;
    std::string error;
    // Outside a transaction this statement commits by itself. Its success suggests the file takes
    // writes again, so older failures are retried right after it.
    bool ok = WriteKey(s, key, error);
    if (ok) {
        // The key is up to date in the file, so it leaves the set before the flush and is not
        // written a second time.
        if (const auto it = s.pending.find(key); it != s.pending.end()) s.pending.erase(it);
        ok = FlushPending(s, error);
    } else {
        s.pending.emplace(key);
    }
    ReportWrite(s, ok, error);
}

void Set(std::string_view key, Value value)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // The map compares string views directly, so changing an existing key builds no temporary
    // string.
    if (const auto it = s.mirror.find(key); it != s.mirror.end()) {
        it->second = std::move(value);
    } else {
        s.mirror.emplace(std::string(key), std::move(value));
    }
    WriteThrough(s, key);
}

// Types are not converted: a key stored as int 3 gives GetFloat its default, the same as a missing
// key.
template <typename T>
T Get(std::string_view key, T defaultValue)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Called for its one-time warning; the read is answered from the mirror either way.
    HasFile(s);
    const auto it = s.mirror.find(key);
    if (it == s.mirror.end()) return defaultValue;
    if (const auto* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

// The caller holds the mutex. Owed changes get one last attempt, and what still fails is lost when
// the mirror is cleared. Resetting warnedMemoryOnly lets the next spell without a file warn again.
void CloseLocked(State& s)
{
    if (s.file) {
        std::string error;
        if (!FlushPending(s, error)) {
            Log::Error("PlayerPrefs: closing '" + s.path.string() + "' with " +
                       std::to_string(s.pending.size()) + " change(s) that could not be written: " + error);
        }
        s.file.reset();
    }
    s.path.clear();
    s.mirror.clear();
    s.pending.clear();
    s.clearPending = false;
    s.failing = false;
    s.warnedMemoryOnly = false;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& file, std::string* failure)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Runs before the new file is tried, so a failed open leaves an empty store and not the
    // previous file's values. Preferences set while no file was open are dropped here too.
    CloseLocked(s);
    if (std::optional<std::string> why = OpenLocked(s, file, s.mirror)) {
        if (failure) {
            *failure = std::move(*why);
        } else {
            LogOpenFailure(*why);
        }
        return false;
    }
    s.path = file;
    return true;
}

void PlayerPrefs::Close()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

fs::path PlayerPrefs::Path()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.path;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue)
{
    return Get<std::int32_t>(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value)
{
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    return Get<float>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    // SQLite stores NaN as NULL, which the value column rejects. Such a key would fail on every
    // retry and hold back the others in the same flush. Infinities are accepted.
    if (std::isnan(value)) {
        Log::Warning("PlayerPrefs: refused to store NaN under '" + std::string(key) + "'");
        return;
    }
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return Get<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

// The type is not looked at, so this can be true while a getter of another type still returns its
// default.
bool PlayerPrefs::HasKey(std::string_view key)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    HasFile(s);
    return s.mirror.find(key) != s.mirror.end();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (const auto it = s.mirror.find(key); it != s.mirror.end()) s.mirror.erase(it);
    // Runs even when the key was not in memory: a row that LoadRows skipped exists only in the
    // file, and this removes it.
    WriteThrough(s, key);
}

void PlayerPrefs::DeleteAll()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.mirror.clear();
    // Earlier changes to single keys no longer matter once everything goes.
    s.pending.clear();
    if (!HasFile(s) || !EnsureFileInPlace(s)) return;
    std::string error;
    // With an empty mirror, erasing the rows is all a full flush would do, so success also settles
    // a clear that EnsureFileInPlace has just asked for.
    const bool ok = StepAndReset(s, s.file->eraseAll.get(), error);
    s.clearPending = !ok;
    ReportWrite(s, ok, error);
}

PlayerPrefs::Batch& PlayerPrefs::Batch::SetInt(std::string_view key, std::int32_t value)
{
    // Changes are only collected, in call order; the mirror and the file stay untouched until
    // Commit.
    changes_.emplace_back(std::string(key), value);
    return *this;
}

PlayerPrefs::Batch& PlayerPrefs::Batch::SetFloat(std::string_view key, float value)
{
    if (std::isnan(value)) {
        Log::Warning("PlayerPrefs: refused to store NaN under '" + std::string(key) + "'");
        return *this;
    }
    changes_.emplace_back(std::string(key), value);
    return *this;
}

PlayerPrefs::Batch& PlayerPrefs::Batch::SetString(std::string_view key, std::string_view value)
{
    changes_.emplace_back(std::string(key), std::string(value));
    return *this;
}

PlayerPrefs::Batch& PlayerPrefs::Batch::DeleteKey(std::string_view key)
{
    // The empty alternative marks a deletion, which keeps it in sequence with the sets around it.
    changes_.emplace_back(std::string(key), std::monostate{});
    return *this;
}

bool PlayerPrefs::Batch::Commit()
{
    // Moving the list out leaves the batch empty and ready for reuse whatever the outcome.
    std::vector<std::pair<std::string, Change>> changes = std::move(changes_);
    changes_.clear();
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Applied in order under one lock, so the last change to a key wins and other threads see
    // either none of the batch or all of it.
    for (auto& [key, change] : changes) {
        if (std::holds_alternative<std::monostate>(change)) {
            if (const auto it = s.mirror.find(key); it != s.mirror.end()) s.mirror.erase(it);
        } else {
            Value value = std::visit(
                [](auto&& v) -> Value {
                    // Deletions were handled above, so this branch does not run; it is here
                    // because std::visit must compile for each alternative.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        return std::int32_t{0};
                    } else {
                        return std::move(v);
                    }
                },
                std::move(change));
            // The key is copied, not moved, because marking it pending below still needs it.
            s.mirror.insert_or_assign(key, std::move(value));
        }
    }
    if (!HasFile(s) || !EnsureFileInPlace(s)) return false;
    // Marked pending, so the one flush below writes them all inside its transaction.
    for (const auto& change : changes) s.pending.insert(change.first);
    std::string error;
    // This flush also carries anything owed from before and does not wait for an open Group. On
    // false the new values stay in memory and pending for a retry.
    const bool ok = FlushPending(s, error);
    ReportWrite(s, ok, error);
    return ok;
}

PlayerPrefs::Group::Group()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    ++s.groups;
}

PlayerPrefs::Group::~Group()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // The decrement always happens. With two nested groups the inner end goes from 2 to 1 and
    // returns, and the outer goes to 0 and flushes. HasFile comes before EnsureFileInPlace, which
    // uses the open connection.
    if (--s.groups > 0 || !HasFile(s) || !EnsureFileInPlace(s)) return;
    std::string error;
    const bool ok = FlushPending(s, error);
    ReportWrite(s, ok, error);
}

bool PlayerPrefs::Save()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Also false when no file is open, since nothing could be stored. With a file and nothing
    // pending the flush succeeds without a transaction.
    if (!HasFile(s) || !EnsureFileInPlace(s)) return false;
    std::string error;
    const bool ok = FlushPending(s, error);
    ReportWrite(s, ok, error);
    // Keeps the -wal small; a busy reader elsewhere only makes this a partial checkpoint.
    sqlite3_wal_checkpoint_v2(s.file->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return ok;
}

bool PlayerPrefs::CheckIntegrity()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.file) return false;
    // The full check reads the whole database while the mutex is held, so other preference calls
    // wait for it.
    const QueryResult check = Query(s.file->db.get(), "PRAGMA integrity_check");
    return check.rc == SQLITE_OK && check.rows == std::vector<std::string>{"ok"};
}

fs::path PlayerPrefs::DefaultDataDirectory()
{
    // A relative or empty value is ignored and the home folder is used instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "tavrin";
    }
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else {
        // The strings in entry point into this buffer, so pw_dir is copied into home before the
        // buffer goes out of scope.
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            home = found->pw_dir;
        }
    }
    return home / ".local" / "share" / "tavrin";
}

}  // namespace engine
