/*
 * Drives a process-wide preference store through its static calls and checks what memory, the file
 * and the log show afterwards. The fixture supplies a temporary folder and a log capture;
 * persistence is tested by writing, closing, opening again and reading, so that the value has to
 * come from disk. Failures are produced for real, with spoiled bytes, a file-size limit of zero or
 * SIGKILL. Limits and kills happen in a forked child that opens the store itself, and the parent
 * opens the file only once that child has ended.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessWorld.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PlayerPrefs;
using tavrin::test::LogCapture;
using tavrin::test::ScopedEnv;
using tavrin::test::TempDir;

// "prefs.db.corrupt-YYYYMMDD-HHMMSS"
bool IsMovedAsideName(const std::string& name)
{
    const std::string prefix = "prefs.db.corrupt-";
    // The 15 characters are eight date digits, a dash and six time digits. With the 17-character
    // prefix the name must be 32 long, which also refuses a name with anything appended.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // The dash belongs at index 25, that is 17 + 8. Only the shape is checked, so month 99
        // would pass as well.
        const bool dash = i == prefix.size() + 8;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

std::string ReadBytes(const fs::path& file)
{
    // Binary mode keeps the bytes as stored, since callers compare them exactly. A file that
    // cannot be opened reads as an empty string, because the iterator of a failed stream equals
    // the end iterator at once.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // The folder must exist already: ofstream creates files but not folders. Truncation matters
    // where a shorter text replaces a longer file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The store is static and outlives the fixture object, so without this an open file would
    // carry over into the next test. TearDown also runs after a failed ASSERT, and before the
    // temporary folder member is destroyed.
    void TearDown() override { PlayerPrefs::Close(); }

    // Serves for the first open as well as later ones. A failed ASSERT leaves only this helper, so
    // the calling test carries on with the failure recorded.
    void Reopen() { ASSERT_TRUE(PlayerPrefs::Open(file_)); }

    // Files beside the preference file whose name starts with the moved-aside prefix.
    std::vector<fs::path> MovedAside() const
    {
        // The folder has to exist when this is called, because directory_iterator throws on a
        // missing path.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            // The rfind with position 0 is a starts-with test. Companion -wal and -shm files share
            // the prefix, and leaving them out makes one moved store count as one.
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Must stay declared before file_, whose initialiser calls dir_.path(); members are
    // initialised in declaration order.
    TempDir dir_;
    LogCapture log_;
    // Neither "save" nor "nested" is created here, so a first Open has to make the missing folders
    // itself.
    fs::path file_ = dir_.path() / "save" / "nested" / "prefs.db";
};

TEST_F(PlayerPrefsTest, MissingKeysReadTheirDefaults)
{
    // Opening a path that does not exist must create the file at once, before anything is set.
    Reopen();
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(PlayerPrefs::Path(), file_);
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("none", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetString("none", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));
    // Asking for a missing key is ordinary use, so it must leave no trace in the log.
    EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

TEST_F(PlayerPrefsTest, ValuesRoundTripExactlyAndSurviveReopen)
{
    const std::vector<std::int32_t> ints{0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()};
    // Values that a detour through text or rounding could change: negative zero, a fraction with
    // no exact binary form, the smallest denormal and infinity.
    const std::vector<float> floats{0.f,
                                    -0.f,
                                    0.1f,
                                    -3.75f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::infinity()};
    // The explicit length 10 counts three letters, the nul and six letters. Without it the string
    // would end at the nul and the case would test nothing special.
    const std::vector<std::string> strings{"", "plain", std::string("nul\0inside", 10), "line\nbreak",
                                           std::string(100000, 'x')};
    Reopen();
    for (std::size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);

    // The same checks run twice, first against the live store and then after a close and open, so
    // a failure tells a wrong read from a wrong write to disk.
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopen" : "before reopen");
        if (reopened) {
            PlayerPrefs::Close();
            Reopen();
        }
        for (std::size_t i = 0; i < ints.size(); ++i)
            EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 9), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            // The default 9 is not among the stored values, so a lost key cannot pass as a correct
            // read. The integer loop and the "?" for strings work the same way.
            const float value = PlayerPrefs::GetFloat("f" + std::to_string(i), 9.f);
            EXPECT_EQ(value, floats[i]);
            // 0.f == -0.f is true, so the comparison above cannot see a lost sign; only the sign
            // bit can.
            EXPECT_EQ(std::signbit(value), std::signbit(floats[i]));
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "?"), strings[i]);
        }
    }
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

TEST_F(PlayerPrefsTest, ReadingWithAnotherTypeGivesTheDefault)
{
    Reopen();
    PlayerPrefs::SetInt("int", 3);
    PlayerPrefs::SetFloat("float", 1.5f);
    // A string made of digits is the tempting case: reading it as a number must still give the
    // default and not 7.
    PlayerPrefs::SetString("string", "7");
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.f), -1.f);
    // A read with the wrong type gives the default but leaves the key in place.
    EXPECT_TRUE(PlayerPrefs::HasKey("int"));
}

TEST_F(PlayerPrefsTest, ASetReplacesTheTypeOfAKey)
{
    Reopen();
    PlayerPrefs::SetInt("key", 42);
    PlayerPrefs::SetString("key", "forty-two");
    PlayerPrefs::Close();
    Reopen();
    // One key holds one value of one type. After the string is stored the integer 42 must be gone
    // from the file too, not merely hidden behind the newer value.
    EXPECT_EQ(PlayerPrefs::GetInt("key", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("key"), "forty-two");
    PlayerPrefs::SetFloat("key", 4.2f);
    PlayerPrefs::Close();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("key", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::GetFloat("key"), 4.2f);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersist)
{
    Reopen();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was never set has to pass quietly; the error check at the end of the
    // test covers this call.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Close();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // A set made after DeleteAll has to survive the reopen, which shows that the clearing reaches
    // the file before this write and not after it.
    PlayerPrefs::SetInt("after", 5);
    PlayerPrefs::Close();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 5);
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

TEST_F(PlayerPrefsTest, KeysWithQuotesSqlAndUnicodeStayDistinct)
{
    // Neighbouring keys differ by one property each. "a" and "a\0b" would merge if keys were cut
    // at the nul, and "a" and "A" would merge if case were ignored. The empty key is an ordinary
    // key as well.
    const std::vector<std::string> keys{"",           "it's",
                                        "\"quoted\"", "x'); DROP TABLE prefs; --",
                                        "ключ",       "\xF0\x9F\x8E\xAE controller",
                                        "a",          std::string("a\0b", 3),
                                        "A"};
    Reopen();
    // Each value holds both kinds of quote, its key and its index, so a value stored under the
    // wrong key is recognised.
    for (std::size_t i = 0; i < keys.size(); ++i)
        PlayerPrefs::SetString(keys[i], "v'\"" + keys[i] + std::to_string(i));
    PlayerPrefs::Close();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString(keys[i]), "v'\"" + keys[i] + std::to_string(i)) << "key #" << i;
    }
    // Removing the short key must not take along the one that merely begins with it, nor the one
    // that differs in case.
    PlayerPrefs::DeleteKey("a");
    EXPECT_TRUE(PlayerPrefs::HasKey(std::string("a\0b", 3)));
    EXPECT_TRUE(PlayerPrefs::HasKey("A"));
}

TEST_F(PlayerPrefsTest, WithoutAFileTheStoreWorksInMemoryAndWarnsOnce)
{
    // No Open comes before this, so the sets have no file behind them.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    // Without a file there is nothing to save or check, so both calls report false although the
    // values above read back correctly.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::CheckIntegrity());
    EXPECT_TRUE(PlayerPrefs::Path().empty());
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);

    // Opening starts from the file, not from what was only in memory.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The log has not been cleared, so a count still at one means that the second set and the
    // opening added no warning.
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(PlayerPrefsTest, AFailedOpenFallsBackToMemory)
{
    fs::create_directories(file_);  // a folder where the file should be: cannot be opened, must not be moved
    EXPECT_FALSE(PlayerPrefs::Open(file_));
    // The failed open is logged as an error. Going on without a file then adds one warning,
    // counted separately below.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PlayerPrefsTest, NaNIsRefusedAndTheOldValueKept)
{
    Reopen();
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    // 0.5 has an exact binary form, so plain equality is enough to show that the refused NaN did
    // not replace it.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

// ---------------------------------------------------------------------------------------------------
// Unreadable files

enum class Damage { NotADatabase, DamagedPage, WrongSchema };

// Runs its tests once for each Damage value. Spoil prepares the file and leaves the store closed,
// so that the test's own Open is the first to meet the damage.
class UnreadableFileTest : public PlayerPrefsTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Writes a store with many keys and closes it, so everything sits in the main file.
    void WriteGoodStore()
    {
        Reopen();
        // 300 values of 40 characters are 12,000 bytes before keys are counted, which takes the
        // file past the 8192 bytes that the page damage needs.
        for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
        PlayerPrefs::Close();
        // Pages left in a write-ahead journal could hide the bytes spoiled in the main file, so
        // the journal must be gone before the file is edited.
        ASSERT_FALSE(fs::exists(file_.string() + "-wal"));
    }

    void Spoil(Damage damage)
    {
        if (damage == Damage::NotADatabase) {
            fs::create_directories(file_.parent_path());
            WriteBytes(file_, "this is a text file, not a database\n");
            // A companion that does not belong to a database gives the test something to follow:
            // it has to move together with the main file.
            WriteBytes(file_.string() + "-wal", "stale journal bytes");
            return;
        }
        WriteGoodStore();
        std::string bytes = ReadBytes(file_);
        if (damage == Damage::DamagedPage) {
            // Guards the fill below, which would otherwise run past the end of a shorter file.
            // Bytes 0 to 4095 stay intact, so the file still begins like a database and the damage
            // shows only further in.
            ASSERT_GE(bytes.size(), 8192u);
            std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xff');  // the table's root page
        } else {
            // Same length, so the file stays a valid database; only the table's columns differ.
            const std::size_t at = bytes.find("value NOT NULL");
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, 5, "vxlue");
        }
        WriteBytes(file_, bytes);
    }
};

TEST_P(UnreadableFileTest, IsMovedAsideAndTheStoreStartsFresh)
{
    Spoil(GetParam());
    // The bytes have to be read before Open, which moves the file away from this path.
    const std::string original = ReadBytes(file_);
    // An optional keeps "no journal" apart from "an empty journal", so the comparison below is
    // made only where there was one to move.
    const std::optional<std::string> originalWal = fs::exists(file_.string() + "-wal")
                                                       ? std::optional(ReadBytes(file_.string() + "-wal"))
                                                       : std::nullopt;
    // Preparing the file may itself have opened the store, so the log is emptied to count only
    // what the next Open reports.
    log_.Clear();

    EXPECT_TRUE(PlayerPrefs::Open(file_));

    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(IsMovedAsideName(moved[0].filename().string())) << moved[0];
    EXPECT_EQ(ReadBytes(moved[0]), original);
    if (originalWal) {
        EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), *originalWal);
    }

    const std::vector<std::string> errors = log_.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The quotes are part of the search. The original path is also the beginning of the moved one,
    // so without the closing quote a message naming only the new path would satisfy both checks.
    EXPECT_NE(errors[0].find("'" + file_.string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'" + moved[0].string() + "'"), std::string::npos) << errors[0];

    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    EXPECT_EQ(PlayerPrefs::GetInt("key1", 11), 11);
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    // Still one: the replacement file is healthy, so opening it again must not move it aside as
    // well.
    EXPECT_EQ(MovedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Each, UnreadableFileTest,
                         ::testing::Values(Damage::NotADatabase, Damage::DamagedPage, Damage::WrongSchema),
                         [](const auto& info) {
                             // These strings become the last part of the test names, so they have
                             // to be unique and made of letters, digits or underscores.
                             switch (info.param) {
                                 case Damage::NotADatabase: return "NotADatabase";
                                 case Damage::DamagedPage: return "DamagedPage";
                                 case Damage::WrongSchema: return "WrongSchema";
                             }
                             return "?";
                         });

TEST_F(PlayerPrefsTest, MovingAsideNeverOverwritesAnEarlierCopy)
{
    // Earlier copies under the names for this second and the next, so the move has to pick another name.
    std::vector<fs::path> decoys;
    fs::create_directories(file_.parent_path());
    // Two stamps are taken because the clock may tick between this loop and Open. With names
    // blocked for this second and the next, the collision happens either way.
    for (int second = 0; second < 2; ++second) {
        const std::time_t when = std::time(nullptr) + second;
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        decoys.push_back(file_.string() + ".corrupt-" + stamp);
        WriteBytes(decoys.back(), "earlier copy " + std::to_string(second));
    }
    WriteBytes(file_, "not a database either");

    EXPECT_TRUE(PlayerPrefs::Open(file_));

    for (int second = 0; second < 2; ++second) {
        EXPECT_EQ(ReadBytes(decoys[second]), "earlier copy " + std::to_string(second));
    }
    const std::vector<fs::path> moved = MovedAside();
    // Two decoys and the newly moved file. A count of two would mean that one of them had been
    // overwritten.
    ASSERT_EQ(moved.size(), 3u);
    int found = 0;
    for (const fs::path& path : moved) {
        // The new file is found by its content, as its name is not known beforehand.
        if (ReadBytes(path) != "not a database either") continue;
        ++found;
        EXPECT_TRUE(log_.Contains("moved it to '" + path.string() + "'"));  // the new name, not a decoy's
    }
    EXPECT_EQ(found, 1);
}

// ---------------------------------------------------------------------------------------------------
// Failures while running

// Runs body in a forked child and returns its exit code; process-wide limits stay in the child.
int RunInChild(const std::function<int()>& body)
{
    // Text waiting in the stdio buffers would be copied into the child and could then be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit skips static destructors, exit handlers and the fixture's TearDown, so nothing in the
    // child closes the store or cleans up the parent's folder.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, becomes 137.
    // It therefore cannot be mistaken for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PlayerPrefsTest, AFailingDiskKeepsValuesInMemoryLogsOnceAndCatchesUp)
{
    // Failures recorded by the test framework in a child would be lost with it, so each check sets
    // its own bit in the exit code instead. A code of 5, for example, is 1 + 4: wrong values in
    // memory, and a Save that claimed success.
    const int code = RunInChild([&] {
        std::vector<std::string> errors;
        Log::SetSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        if (!PlayerPrefs::Open(file_)) return 10;
        PlayerPrefs::SetInt("before", 1);

        // No file may grow past 0 bytes: every write to the journal now fails as on a full disk.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t saved = limit.rlim_cur;
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write call returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise
        // the soft one again afterwards.
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);

        int result = 0;
        PlayerPrefs::SetInt("during", 2);
        PlayerPrefs::SetString("during-text", "kept");
        PlayerPrefs::DeleteKey("before");
        if (PlayerPrefs::GetInt("during") != 2 || PlayerPrefs::GetString("during-text") != "kept")
            result |= 1;
        if (PlayerPrefs::HasKey("before")) result |= 1;
        // Three changes have failed by now, two sets and one delete, but only the first may be
        // logged.
        if (errors.size() != 1 || errors[0].find(file_.string()) == std::string::npos) result |= 2;
        if (PlayerPrefs::Save()) result |= 4;

        limit.rlim_cur = saved;
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerPrefs::SetInt("after", 3);  // succeeds, and brings the failed writes along
        if (errors.size() != 1) result |= 8;
        if (!PlayerPrefs::Save()) result |= 16;
        return result;  // exits without Close: what is on disk now is all there is
    });
    // Reading the file makes sense only after the child got through its checks, so a non-zero code
    // stops the test here.
    ASSERT_EQ(code, 0);

    Reopen();
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("during-text"), "kept");
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, TheFirstWriteThatWorksAgainCarriesTheFailedOnes)
{
    // No Save and no Close anywhere: the one successful set is all that can bring the rest to disk.
    const int code = RunInChild([&] {
        Log::SetSink([](LogLevel, std::string_view) {});
        if (!PlayerPrefs::Open(file_)) return 10;
        PlayerPrefs::SetInt("kept", 1);
        PlayerPrefs::SetInt("dropped", 1);

        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t saved = limit.rlim_cur;
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Each kind of pending change is covered: a new value for a stored key, a key the file has
        // never held, and a deletion.
        PlayerPrefs::SetInt("kept", 2);
        PlayerPrefs::SetString("failed", "written later");
        PlayerPrefs::DeleteKey("dropped");

        limit.rlim_cur = saved;
        setrlimit(RLIMIT_FSIZE, &limit);
        // This set touches none of the failed keys, so their presence in the file afterwards shows
        // that it wrote more than its own value.
        PlayerPrefs::SetInt("works", 3);
        return 0;  // the child ends with _exit: no Close runs
    });
    ASSERT_EQ(code, 0);

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("failed"), "written later");
    EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));
    EXPECT_EQ(PlayerPrefs::GetInt("works"), 3);
}

TEST_F(PlayerPrefsTest, AFileDeletedWhileOpenIsRecreatedFromMemory)
{
    Reopen();
    PlayerPrefs::SetInt("a", 1);
    // On Linux an open file stays usable after its name is removed, so the write by itself need
    // not fail. The single error below shows that the loss is noticed all the same.
    fs::remove_all(file_.parent_path());
    PlayerPrefs::SetInt("b", 2);
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    PlayerPrefs::Close();

    Reopen();
    // This value was stored before the folder was removed, so it can only have come back from the
    // copy in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, ABatchCommitsAllItsChangesTogetherAndAnUncommittedOneNothing)
{
    Reopen();
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("coins", 500);
    {
        // Goes out of scope without Commit, which has to discard both changes.
        PlayerPrefs::Batch ignored;
        ignored.SetInt("coins", 0).SetString("never", "x");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500);
    EXPECT_FALSE(PlayerPrefs::HasKey("never"));

    PlayerPrefs::Batch batch;
    batch.SetInt("coins", 400).SetInt("level", 1).SetInt("level", 2).SetFloat("speed", 1.5f);
    // The NaN is dropped with a warning when it joins the others, and must not stop them: Commit
    // still returns true.
    batch.SetString("hat", "Crown").DeleteKey("gone").SetFloat("bad", std::nanf(""));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500) << "nothing shows before the commit";
    EXPECT_TRUE(batch.Commit());
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);  // the NaN
    PlayerPrefs::Close();

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 400);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2) << "the last change of a key wins";
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("hat"), "Crown");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
}

TEST_F(PlayerPrefsTest, AGroupsWritesShowAtOnceAndReachTheFileWhenTheOutermostGroupEnds)
{
    Reopen();
    PlayerPrefs::SetInt("gone", 1);
    {
        PlayerPrefs::Group outer;
        PlayerPrefs::SetInt("coins", 300);
        {
            PlayerPrefs::Group inner;
            PlayerPrefs::SetString("hat", "Crown");
            PlayerPrefs::DeleteKey("gone");
        }
        // Reads inside the group see its writes at once, including those of the inner group that
        // has just ended.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
        EXPECT_EQ(PlayerPrefs::GetString("hat"), "Crown");
        EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
        // Written after the inner group ended but while the outer one is open, so the file must
        // finally hold 350 and not 300.
        PlayerPrefs::SetInt("coins", 350);
    }
    PlayerPrefs::Close();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 350);
    EXPECT_EQ(PlayerPrefs::GetString("hat"), "Crown");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_TRUE(log_.errors().empty());
}

TEST_F(PlayerPrefsTest, ABatchThatCannotBeWrittenStaysInMemoryAndIsWrittenWithTheNextWrite)
{
    const int code = RunInChild([&] {
        Log::SetSink([](LogLevel, std::string_view) {});
        if (!PlayerPrefs::Open(file_)) return 10;
        PlayerPrefs::SetInt("coins", 500);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t saved = limit.rlim_cur;
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        int result = 0;
        PlayerPrefs::Batch batch;
        // Commit returns false because nothing reached the disk, yet the batch still takes effect
        // in memory, as the next check shows.
        if (batch.SetInt("coins", 400).SetInt("level", 1).Commit()) result |= 1;
        if (PlayerPrefs::GetInt("coins") != 400 || PlayerPrefs::GetInt("level") != 1) result |= 2;
        limit.rlim_cur = saved;
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerPrefs::SetInt("other", 7);
        return result;
    });
    ASSERT_EQ(code, 0);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 400);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 7);
}

// A child writes new keys and a counter as fast as it can, acknowledging each committed pair on a pipe,
// and is killed at a random moment. Everything acknowledged must be in the reopened file.
TEST_F(PlayerPrefsTest, KillDuringWritesLosesNoAcknowledgedSet)
{
    std::random_device device;
    // The seed goes into the trace, so a failing run reports the one that chose its kill times.
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(50, 300);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new folder for each round, because keys left by an earlier round would hide losses in
        // this one.
        file_ = dir_.path() / ("round" + std::to_string(round)) / "prefs.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // With its own copy of the read end closed, the child's write fails once the parent is
            // gone, so it does not run on alone.
            close(fds[0]);
            Log::SetSink([](LogLevel, std::string_view) {});
            if (!PlayerPrefs::Open(file_)) _exit(3);
            for (std::int32_t i = 1; i < std::numeric_limits<std::int32_t>::max(); ++i) {
                // The order of key, counter and acknowledgement carries the whole test: a number
                // on the pipe means that both sets had already returned.
                PlayerPrefs::SetInt("k" + std::to_string(i), i);
                PlayerPrefs::SetInt("counter", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        // While the parent holds a write end the pipe would never report its end, even after the
        // child has died.
        close(fds[1]);

        std::int32_t ack = 0;
        // Keeps only the newest number of each read: 12 bytes are three values, so index 2 is
        // taken. It returns false on a timeout, at the end of the pipe and on an error, and then
        // leaves ack unchanged.
        auto readAcks = [&](int timeoutMs) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0) return false;
            std::int32_t buffer[256];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) return false;
            // Each 4-byte write is atomic on a pipe, so reads hold whole values.
            ack = buffer[got / static_cast<ssize_t>(sizeof(std::int32_t)) - 1];
            return true;
        };
        const bool started = readAcks(10000);  // the clock starts at the first committed pair
        // Reading continues until the kill, because a full pipe would block the child in write and
        // the kill would no longer land among its sets.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        while (started && std::chrono::steady_clock::now() < killAt) readAcks(5);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Acknowledgements sent just before the kill may still be in the pipe. They count too, so
        // they are read until the pipe reports its end.
        while (readAcks(0)) {
        }
        close(fds[0]);
        // Checked only now, so that the child is reaped and the pipe closed even when the round
        // fails.
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        log_.Clear();
        Reopen();
        EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
        int missing = 0;
        for (std::int32_t i = 1; i <= ack; ++i)
            missing += PlayerPrefs::GetInt("k" + std::to_string(i), -1) != i;
        EXPECT_EQ(missing, 0) << "of " << ack << " acknowledged keys";
        const std::int32_t counter = PlayerPrefs::GetInt("counter", -1);
        // The child may die after storing the counter but before acknowledging it. With 41
        // acknowledged, the file may therefore say 41 or 42, and nothing else.
        EXPECT_TRUE(counter == ack || counter == ack + 1)
            << "counter " << counter << ", acknowledged " << ack;
        // The counter is set after its key, so a counter ahead of the acknowledgements implies the key.
        if (counter == ack + 1) {
            EXPECT_EQ(PlayerPrefs::GetInt("k" + std::to_string(ack + 1), -1), ack + 1);
        }
        // The next round forks again with another path, and its child must not inherit an open
        // store.
        PlayerPrefs::Close();
    }
}

// ---------------------------------------------------------------------------------------------------

TEST(PlayerPrefsDataDirectory, FollowsXdgDataHomeThenHome)
{
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(PlayerPrefs::DefaultDataDirectory(), fs::path("/data/xdg/tavrin"));
    }
    // The cast gives the three list elements one type; otherwise the loop could not deduce it from
    // nullptr and string literals. A relative path counts as no setting, like null and the empty
    // string, so HOME decides.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(PlayerPrefs::DefaultDataDirectory(), fs::path("/home/player/.local/share/tavrin"));
    }
}

}  // namespace
