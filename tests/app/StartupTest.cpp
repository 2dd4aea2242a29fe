/*
 * Starts the game binary as a child process under awkward conditions and checks its exit code and
 * the lines it prints: no display, an OpenGL that is too old, an interrupt, level numbers out of
 * range, a screenshot, and data folders that cannot keep saves. Each test fills a TavrinLaunch,
 * hands it to RunTavrin and reads the TavrinRun that comes back. A refused start must exit with 2,
 * a run that ends normally with 0. The data folder cases are parameters: each prepares its folder
 * first, and the test compares the files in it before and after the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "TavrinProcess.h"
#include "content/DataCatalogues.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"
#include "support/HeadlessWorld.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using tavrin::test::RunTavrin;
using tavrin::test::TavrinLaunch;
using tavrin::test::TavrinRun;

// No display of any kind, and no driver asked for.
const std::vector<std::pair<std::string, std::optional<std::string>>> kNoDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

TavrinLaunch Launch(std::vector<std::string> arguments, double timeLimitSeconds = 60.0)
{
    TavrinLaunch launch;
    launch.arguments = std::move(arguments);
    launch.timeLimitSeconds = timeLimitSeconds;
    return launch;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t Lines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(WindowStartTest, WithoutADisplayTheWindowSaysSoAndExits2AtOnce)
{
    tavrin::test::TempDir dir;
    TavrinLaunch launch = Launch({"--data-dir", (dir.path() / "data").string()}, 20);
    launch.environment = kNoDisplay;
    const TavrinRun run = RunTavrin(launch);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The launch allows 20 seconds, but the run must take less than 2, so a start that waits or
    // keeps trying for a display fails here.
    EXPECT_LT(run.seconds, 2.0) << run.output;
    EXPECT_TRUE(Contains(run.output, "there is no display")) << run.output;
    EXPECT_EQ(Lines(run.output), 1u) << run.output;
}

// A window that cannot get an OpenGL 3.3 core context cannot show the game: the run says so in one
// line and exits 2, also when the first frame was already drawn without GL (on X11).
TEST(WindowStartTest, WithoutOpenGl33TheWindowSaysSoAndExits2)
{
    tavrin::test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "needs Xvfb (scripts/bootstrap)";
    tavrin::test::TempDir dir;
    TavrinLaunch launch = Launch({"--data-dir", (dir.path() / "data").string(), "--frames", "30"}, 30);
    launch.environment = {{"DISPLAY", display.name()},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"MESA_GL_VERSION_OVERRIDE", "3.0"}};
    // Xvfb's GL is always Mesa's, which takes the version override.
    const TavrinRun run = RunTavrin(launch);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(Contains(run.output, "tavrin: no window: no OpenGL 3.3 core context")) << run.output;
    EXPECT_TRUE(Contains(run.output, "run with --headless")) << run.output;
    EXPECT_FALSE(Contains(run.output, "[error]")) << "said once, not also logged: " << run.output;
}

// The offscreen driver shows nobody anything, so it is used only when asked for; asked for, the window
// runs, and Ctrl+C ends it with its summary.
TEST(WindowStartTest, TheOffscreenDriverRunsOnlyWhenAskedForAndCtrlCEndsTheRun)
{
    tavrin::test::TempDir dir;
    TavrinLaunch launch = Launch({"--data-dir", (dir.path() / "data").string()}, 30);
    launch.environment = kNoDisplay;
    // The last entry of kNoDisplay is SDL_VIDEODRIVER, so this copy asks for the offscreen driver
    // while both display variables stay as they were. Reordering that list would set the wrong
    // variable here.
    launch.environment.back().second = "offscreen";
    launch.interruptAfterSeconds = 3.0;
    const TavrinRun run = RunTavrin(launch);
    // Whether this machine can give an offscreen context is known only after trying, so the skip
    // comes after the run and before the checks.
    if (Contains(run.output, "no OpenGL 3.3 core context")) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(Contains(run.output, "tavrin: ")) << run.output;
    // The interrupt comes 3 seconds in, and by then the window must have drawn something; a clean
    // exit alone would not show that.
    EXPECT_FALSE(Contains(run.output, "tavrin: 0 frames")) << run.output;
    EXPECT_FALSE(Contains(run.output, "ALSA lib")) << run.output;
}

TEST(HeadlessRunTest, CtrlCEndsARunWithoutAFrameBudgetWithItsSummary)
{
    tavrin::test::TempDir dir;
    TavrinLaunch launch = Launch({"--headless", "--data-dir", (dir.path() / "data").string()}, 30);
    // Without --frames the run has no end of its own, so the interrupt has to end it, and exit
    // code 0 shows that this counts as a normal end.
    launch.interruptAfterSeconds = 2.0;
    const TavrinRun run = RunTavrin(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.timedOut);
    EXPECT_LT(run.seconds, 15.0) << "it stops soon after Ctrl+C";
    EXPECT_TRUE(Contains(run.output, " frames, ")) << run.output;
    EXPECT_TRUE(Contains(run.output, ", 0 errors")) << run.output;
}

// The option counts levels from 1, and the catalogue sets the upper bound: with N levels in the
// file, N runs and N + 1 is refused. Zero and a number too large for its type are each refused
// with their own message.
TEST(HeadlessRunTest, LevelNumbersPastTheCatalogueOrTheirTypeAreRefused)
{
    const auto levels =
        ListLevelDataTavrin::LoadFromJson(content::ContentDirectory() / "levels" / "ListLevelData.json");
    ASSERT_TRUE(levels);
    // Taken from the catalogue itself, so the bounds below stay right when levels are added or
    // removed.
    const std::string count = std::to_string(levels->Datas.size());
    tavrin::test::TempDir dir;
    const std::string data = (dir.path() / "data").string();

    struct Case {
        std::string level;
        int exitCode;
        std::string says;
    };
    for (const Case& c : {Case{count, 0, "1 frames"},
                          Case{std::to_string(levels->Datas.size() + 1), 2, "there are " + count + " levels"},
                          Case{"99999999999", 2, "--level 99999999999: the number is too large"},
                          Case{"0", 2, "--level needs a level number, 1 or more"}}) {
        // The four cases fail on the same lines, so the trace tells which level it was.
        SCOPED_TRACE("--level " + c.level);
        const TavrinRun run =
            RunTavrin(Launch({"--headless", "--frames", "1", "--level", c.level, "--data-dir", data}));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Contains(run.output, c.says)) << run.output;
        // Only a refusal is held to a single line; the accepted level may print more than its
        // summary.
        if (c.exitCode == 2) {
            EXPECT_EQ(Lines(run.output), 1u) << run.output;
        }
    }
}

// Waits for the scene a player sees: a picture taken at the first frame was nothing but the sky.
TEST(HeadlessRunTest, AScreenshotWithoutAFrameBudgetShowsTheLiveScene)
{
    tavrin::test::TempDir dir;
    const fs::path shot = dir.path() / "shot.png";
    const TavrinRun run = RunTavrin(
        Launch({"--screenshot", shot.string(), "--seed", "3", "--data-dir", (dir.path() / "data").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Image image = engine::Image::LoadPNG(shot.string());
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    std::map<uint32_t, size_t> colours;
    // Four bytes make a pixel. The fourth, alpha, is left out of the key, so pixels that differ
    // only in alpha count as one colour. The bound i + 3 keeps the reads inside the buffer.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        ++colours[image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]];
    }
    size_t commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    // 540 x 960 is 518,400 pixels, so the commonest colour must cover fewer than 388,800 of them
    // and the card's yellow fewer than 25,920. A colour that does not occur is looked up as 0.
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    EXPECT_LT(commonest, pixels * 3 / 4)
        << "one colour covers most of the picture: " << colours.size() << " colours";
    // The start's advertisement (its yellow card) is gone before the picture is taken.
    EXPECT_LT(colours[250u << 16 | 199u << 8 | 64u], pixels / 20)
        << "the start's advertisement is in the picture";
}

// ---------------------------------------------------------------------------------------------------
// A data folder that cannot keep saves stops the game at start, before anything is played unsaved.

namespace {

// One way in which a data folder cannot keep saves: how to set it up and what the message must
// then say.
struct DataFolderCase {
    const char* name;
    // Prepares the data folder; returns the path the message must name.
    std::function<fs::path(const fs::path& data)> prepare;
    const char* why;
    // Handed on to the launch; the full-disk cases set it to 0, so that no file can take a byte.
    std::optional<long> fileSizeLimit = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const DataFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

// Sets owner and group to the same number. On Linux, handing a file to another user takes root,
// and without it the assertion fails.
void Give(const fs::path& path, unsigned uid)
{
    ASSERT_EQ(chown(path.c_str(), uid, uid), 0) << path;
}

// A store holding some progress, written by this process and closed.
void WriteSave(const fs::path& data)
{
    ASSERT_TRUE(engine::PlayerPrefs::Open(data / "prefs.db"));
    // Neither value is what a fresh game starts with (level index 0 and 500 coins), so a save
    // replaced by defaults would not have the same bytes.
    engine::PlayerPrefs::SetInt("CURRENT_LEVEL", 7);
    engine::PlayerPrefs::SetInt("COIN", 12345);
    engine::PlayerPrefs::Close();
}

// A file that cannot be opened reads as empty, so a save that vanished during the run shows up as
// a difference.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataFolderTest : public testing::TestWithParam<DataFolderCase> {
protected:
    void SetUp() override
    {
        // The program may run as another user: it must reach the folder.
        fs::permissions(dir.path(), fs::perms::all);
        // Only the path is set and nothing is created: each case decides whether a folder or a
        // plain file ends up there.
        data = dir.path() / "data";
    }

    tavrin::test::TempDir dir;
    fs::path data;
};

}  // namespace

TEST_P(DataFolderTest, StopsAtStartWithOneLineNamingWhereAndWhy)
{
    const DataFolderCase& c = GetParam();
    const fs::path named = c.prepare(data);
    // A fatal assertion inside prepare leaves only the helper it stands in, so the test has to
    // stop here itself or it would run on a half-made folder.
    if (HasFatalFailure()) return;
    std::map<fs::path, std::string> before;
    // One case puts a plain file at this path, and a directory iterator would throw on it.
    if (fs::is_directory(data)) {
        for (const auto& entry : fs::directory_iterator(data)) {
            // Opening the FIFO for reading would block this process until a writer came, and a
            // directory has no bytes to compare, so only regular files are kept.
            if (entry.is_regular_file()) before[entry.path()] = ReadAll(entry.path());
        }
    }

    TavrinLaunch launch = Launch({"--headless", "--frames", "60", "--data-dir", data.string()}, 20);
    // Root passes over permission bits, so the read-only cases can only fail as intended when the
    // program runs without that privilege.
    launch.unprivileged = true;
    launch.fileSizeLimit = c.fileSizeLimit;
    const TavrinRun run = RunTavrin(launch);
    EXPECT_FALSE(run.timedOut) << "start-up hung";
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(Lines(run.output), 1u) << run.output;
    // The quotes make the match exact: a message naming '/x/data/prefs.db' does not pass for one
    // that should name '/x/data'.
    EXPECT_TRUE(Contains(run.output, "'" + named.string() + "'")) << run.output;
    EXPECT_TRUE(Contains(run.output, c.why)) << run.output;
    // What was there stays as it was: never replaced by defaults, never moved aside.
    for (const auto& [file, bytes] : before) EXPECT_EQ(ReadAll(file), bytes) << file;
    // The comparison above covers only files that were there before, so a new file with a telling
    // name has to be looked for separately.
    if (fs::is_directory(data)) {
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_FALSE(Contains(entry.path().filename().string(), "corrupt")) << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    testing::Values(DataFolderCase{"ReadOnlyFolder",
                                   [](const fs::path& data) {
                                       fs::create_directories(data);
                                       // Mode 755 on a folder that still belongs to the user
                                       // running the test: the program's user may list it but
                                       // cannot create the store in it.
                                       fs::permissions(data, fs::perms::owner_all | fs::perms::group_read |
                                                                 fs::perms::group_exec |
                                                                 fs::perms::others_read |
                                                                 fs::perms::others_exec);
                                       return data / "prefs.db";
                                   },
                                   "cannot open"},
                    DataFolderCase{"SaveThatCanBeReadButNotWritten",
                                   [](const fs::path& data) {
                                       WriteSave(data);
                                       // Only the folder changes hands. The store stays with the
                                       // test's user in mode 444, so the file alone stands in the
                                       // way of writing.
                                       Give(data, tavrin::test::UnprivilegedUid());
                                       fs::permissions(data / "prefs.db", fs::perms::owner_read |
                                                                              fs::perms::group_read |
                                                                              fs::perms::others_read);
                                       return data / "prefs.db";
                                   },
                                   "read-only"},
                    DataFolderCase{"FileInPlaceOfTheFolder",
                                   [](const fs::path& data) {
                                       std::ofstream(data) << "not a folder";
                                       // The only case that names the folder itself, since the
                                       // start fails before there is a store to speak of.
                                       return data;
                                   },
                                   "cannot create the folder"},
                    DataFolderCase{"FolderInPlaceOfTheStore",
                                   [](const fs::path& data) {
                                       // This creates the data folder and, inside it, a directory
                                       // under the store's own name.
                                       fs::create_directories(data / "prefs.db");
                                       Give(data, tavrin::test::UnprivilegedUid());
                                       return data / "prefs.db";
                                   },
                                   "is a directory, not a file"},
                    DataFolderCase{"FifoInPlaceOfTheStore",
                                   [](const fs::path& data) {
                                       fs::create_directories(data);
                                       Give(data, tavrin::test::UnprivilegedUid());
                                       // Opening a FIFO can block until its other end is opened,
                                       // which the test would report as a hung start-up. EXPECT is
                                       // used because ASSERT returns without a value, which a
                                       // lambda returning a path does not allow.
                                       EXPECT_EQ(mkfifo((data / "prefs.db").c_str(), 0666), 0);
                                       return data / "prefs.db";
                                   },
                                   "is a FIFO, not a file"},
                    DataFolderCase{"FullDiskWithoutASave",
                                   [](const fs::path& data) {
                                       fs::create_directories(data);
                                       // The program's user owns the folder, so permissions do not
                                       // stop it from creating the store and the size limit of 0
                                       // is what does.
                                       Give(data, tavrin::test::UnprivilegedUid());
                                       return data / "prefs.db";
                                   },
                                   "cannot open", 0},
                    DataFolderCase{"FullDiskWithASave",
                                   [](const fs::path& data) {
                                       WriteSave(data);
                                       Give(data, tavrin::test::UnprivilegedUid());
                                       // Folder and store both belong to the program's user, so
                                       // again only the limit is in the way. Here the test also
                                       // has a save whose bytes must come through unchanged.
                                       Give(data / "prefs.db", tavrin::test::UnprivilegedUid());
                                       return data / "prefs.db";
                                   },
                                   "cannot open", 0}),
    [](const testing::TestParamInfo<DataFolderCase>& info) { return std::string(info.param.name); });
