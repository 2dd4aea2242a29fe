#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The player's key-value preference store: 32-bit ints, 32-bit floats and strings under string keys, kept
// in one SQLite file.
//
// Contract:
// - Every Set/Delete is committed (WAL journal, synchronous=FULL) before it returns, so a crash or a
//   kill -9 never loses a write that has returned, and never corrupts the file.
// - Reads come from an in-memory mirror loaded by Open and updated by every write.
// - A key holds one type at a time; setting another type replaces it. A read with the wrong type (an int
//   asked for as a float or a string, and so on) returns the caller's default: values are never
//   converted between types.
// - Before Open, after a failed Open and after Close the store still works, in memory only (nothing
//   persists); the first use in that state logs one warning.
// - A file that is not a readable preference file (not a database, damaged, another schema) is moved
//   aside to "<name>.corrupt-YYYYMMDD-HHMMSS" (".1", ".2"... if taken) with its -wal/-shm companions,
//   one error names both paths, and the store starts empty. The damaged bytes are never overwritten.
// - A write that fails at runtime (disk full, I/O error, file deleted while open) logs one error for the
//   whole run of failures; the value stays in the mirror, so the game sees it, and it is written again
//   by the next successful write, by Save and by Close.
// - All functions are thread-safe; none throws.
class PlayerPrefs {
public:
    // Several changes committed together: Commit applies them all to the store and writes them in one
    // SQLite transaction, so a crash or a kill -9 leaves either every change or none of them in the
    // file. A batch that is never committed changes nothing. Within a batch the last change of a key
    // wins. A commit that cannot reach the file behaves as a failed single write: the values stay in
    // memory and are written again, still together, by the next successful write.
    class Batch {
    public:
        Batch& SetInt(std::string_view key, std::int32_t value);
        // A NaN is refused with a warning, as by PlayerPrefs::SetFloat; the rest of the batch stands.
        Batch& SetFloat(std::string_view key, float value);
        Batch& SetString(std::string_view key, std::string_view value);
        Batch& DeleteKey(std::string_view key);
        // Returns true when every change is on disk (false in memory-only mode or on a write failure;
        // the store shows the changes in both cases). The batch is empty afterwards.
        bool Commit();
        bool empty() const { return changes_.empty(); }

    private:
        using Change = std::variant<std::monostate, std::int32_t, float, std::string>;
        std::vector<std::pair<std::string, Change>> changes_;
    };

    // While a group lives, writes (Set*, DeleteKey) reach memory at once, so reads see them, and reach
    // the file together, in one SQLite transaction, when the outermost group ends; a crash before that
    // keeps none of them. For bursts of writes that belong together (a plan of reminders at start),
    // which would otherwise wait on the disk once each. Groups nest; main thread only.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };

    // Opens (creating it and its parent folders if needed) the preference file and loads it. Any file
    // open before is closed first, and values held in memory only are dropped. The file must be one
    // that can be written now: a read-only file, a full disk, or something other than a regular file
    // at the path (a directory, a FIFO, a device) is refused without being changed or moved. Returns
    // false when no file could be used; the store then runs in memory only. The reason goes to
    // *failure when given (the caller reports it), otherwise to the log as one error.
    static bool Open(const std::filesystem::path& file, std::string* failure = nullptr);
    // Writes what is still pending and closes the file; the store goes back to memory only, empty.
    static void Close();
    // The open file, or an empty path when running in memory only.
    static std::filesystem::path Path();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // A NaN is refused with a warning (SQLite cannot store it); the key keeps its previous value.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Any bytes, embedded NULs included; stored as TEXT.
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every write is already committed; Save retries writes that failed and folds the journal into the
    // main file. Returns true when everything in memory is on disk (false in memory-only mode).
    static bool Save();

    // Runs SQLite's full integrity check on the open file; false when it fails or no file is open.
    static bool CheckIntegrity();

    // Where the game keeps its data: $XDG_DATA_HOME/tavrin when XDG_DATA_HOME is an absolute path,
    // otherwise ~/.local/share/tavrin. Nothing is created.
    static std::filesystem::path DefaultDataDirectory();
};

}  // namespace engine
