#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/DataCatalogues.h"
#include "support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the real program, headless, with its content taken from `contentDir`. No frame budget unless
// given: a run that never ends is cut by `timeout` and shows up as exit code 124.
GameRun RunGame(const fs::path& contentDir, const fs::path& dataDir, const std::string& extra = "")
{
    const std::string command = "TAVRIN_CONTENT_DIR='" + contentDir.string() +
                                "' timeout 60 '" TAVRIN_BINARY "' --headless --seed 7 --data-dir '" +
                                dataDir.string() + "' " + extra + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HeadlessDataTest : public testing::Test {
protected:
    void SetUp() override { fs::copy(content::ContentDirectory(), content(), fs::copy_options::recursive); }
    fs::path content() const { return dir.path() / "content"; }

    tavrin::test::TempDir dir;
};

TEST_F(HeadlessDataTest, ShippedContentRunsCleanly)
{
    const GameRun run = RunGame(content(), dir.path() / "data", "--frames 120");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("120 frames"), std::string::npos) << run.output;
}

// A broken catalogue used to leave the game on its loading screen for ever; it must stop, say why and
// fail.
TEST_F(HeadlessDataTest, BrokenCatalogueStopsTheRunWithItsMessage)
{
    const fs::path skins = content() / "Data" / "ListSkin.json";
    std::ifstream in(skins);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string from = "\"Price\": 500";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"Price\": \"500\"");
    std::ofstream(skins) << text;

    const GameRun run = RunGame(content(), dir.path() / "data");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tavrin: stopping, the game data did not load"), std::string::npos)
        << run.output;
    EXPECT_EQ(Count(run.output, skins.string() + ": datas[2].Price: expected an integer, got string"), 1)
        << "printed once, by the data store that stops on it\n"
        << run.output;
}

// Reading a directory throws from inside the stream library; it used to surface as a generic
// exception with the game left loading for ever.
TEST_F(HeadlessDataTest, UnreadableCatalogueStopsTheRunNamingTheFile)
{
    const fs::path skins = content() / "Data" / "ListSkin.json";
    fs::remove(skins);
    fs::create_directory(skins);

    const GameRun run = RunGame(content(), dir.path() / "data");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tavrin: stopping, the game data did not load"), std::string::npos)
        << run.output;
    EXPECT_EQ(Count(run.output, skins.string() + ": cannot read the file: it is a directory"), 1)
        << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}

// An appended "walls": [] used to win over the real list: a map without walls and an exit code of 0.
TEST_F(HeadlessDataTest, DuplicateKeyInAMapFailsTheRunNamingFileAndKey)
{
    const fs::path map = content() / "levels" / "maps" / "Map_Tutorial_Seeker.json";
    std::string text = ReadAll(map);
    text.erase(text.find_last_of('}'));
    std::ofstream(map, std::ios::trunc) << text << ", \"walls\": []}";

    const GameRun run = RunGame(content(), dir.path() / "data", "--frames 120");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Count(run.output, map.string() + ": duplicate key \"walls\""), 1) << run.output;
}

// Two broken lists: the one loaded first is the failure reported, and the run says so once.
TEST_F(HeadlessDataTest, TheFirstLoadingFailureIsReportedOnce)
{
    auto spoil = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = ReadAll(file);
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        std::ofstream(file) << text;
    };
    const fs::path hats = content() / "Data" / "ListHat.json";  // loaded before the skins
    const fs::path skins = content() / "Data" / "ListSkin.json";
    spoil(hats, "\"Avatar\": \"Hats/Cap\"", "\"Avatar\": \"Hats/Kap\"");
    spoil(skins, "\"Price\": 500", "\"Price\": \"500\"");

    const GameRun run = RunGame(content(), dir.path() / "data", "--frames 600");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Count(run.output, "tavrin: stopping"), 1) << run.output;
    EXPECT_EQ(Count(run.output, hats.string() + ": datas[1].Avatar: unknown sprite \"Hats/Kap\""), 1)
        << run.output;
    EXPECT_EQ(run.output.find(skins.string()), std::string::npos) << "the later list is never read:\n"
                                                                  << run.output;
}

TEST_F(HeadlessDataTest, UnknownSceneInTheLevelCatalogueStopsTheRunToo)
{
    const fs::path levels = content() / "levels" / "ListLevelData.json";
    std::ifstream in(levels);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    text.replace(text.find("Map_House"), 9, "Map_Nowhere");
    std::ofstream(levels) << text;

    const GameRun run = RunGame(content(), dir.path() / "data");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Datas[2].SceneName: unknown scene \"Map_Nowhere\""), std::string::npos)
        << run.output;
}

}  // namespace
