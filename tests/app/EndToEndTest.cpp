#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "AutomationClient.h"
#include "support/HeadlessWorld.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A player's first session on a freshly installed game, through the automation driver only: the
// install, the loading, the home screen, play, the role reveal, the match, its result and home again,
// reading the texts a player reads on the way.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string install = "cmake --install " + std::string(TAVRIN_BUILD_DIR) + " --prefix " +
                                    (root.path() / "game").string() + " > /dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0) << install;
        game = std::make_unique<tavrin::test::AutomationClient>(
            root.path() / "game" / "bin" / "tavrin",
            std::vector<std::string>{"--seed", "1", "--data-dir", (root.path() / "saves").string()});
        ASSERT_TRUE(game->IsRunning());
    }

    json Send(const json& command)
    {
        json answer = game->Send(command);
        EXPECT_TRUE(answer.is_object()) << command;
        return answer;
    }
    std::vector<std::string> OpenScreens()
    {
        const json answer = Send({{"cmd", "get"}, {"value", "screens"}});
        std::vector<std::string> names;
        for (const json& name : answer["value"]) names.push_back(name);
        return names;
    }
    bool IsOpen(const std::string& screen)
    {
        for (const std::string& name : OpenScreens())
            if (name == screen) return true;
        return false;
    }
    // Every text on screen, joined by " | ".
    std::string Texts()
    {
        std::string all;
        const json elements = Send({{"cmd", "elements"}});
        for (const json& element : elements["elements"])
            if (element.contains("text")) all += element["text"].get<std::string>() + " | ";
        return all;
    }
    // Steps in slices of `slice` seconds until the condition holds or `seconds` have passed.
    bool StepUntil(const std::function<bool()>& condition, double seconds, double slice = 0.25)
    {
        for (double waited = 0.0; waited <= seconds; waited += slice) {
            if (condition()) return true;
            Send({{"cmd", "step"}, {"seconds", slice}});
        }
        return condition();
    }
    // Taps until it lands and its screen goes (a button may be covered a while, or not ready yet).
    bool TapAway(const std::string& screen, const std::string& button)
    {
        return StepUntil(
            [&] {
                if (!IsOpen(screen)) return true;
                Send({{"cmd", "tap"}, {"path", "GUIController/" + screen + "/" + button}});
                return !IsOpen(screen);
            },
            20.0, 0.5);
    }

    tavrin::test::TempDir root;
    std::unique_ptr<tavrin::test::AutomationClient> game;
};

TEST_F(EndToEndTest, FreshInstallToAMatchAndBackHome)
{
    // Loading: no save yet, nothing on screen in the first frame, then the home screen.
    EXPECT_FALSE(
        Send({{"cmd", "get_pref"}, {"key", "CURRENT_LEVEL"}, {"type", "int"}})["exists"].get<bool>());
    EXPECT_TRUE(OpenScreens().empty());
    ASSERT_TRUE(StepUntil([&] { return IsOpen("HomeGUI"); }, 15.0)) << Texts();
    std::string home = Texts();
    EXPECT_NE(home.find("Level 1 |"), std::string::npos) << home;
    EXPECT_NE(home.find("Play |"), std::string::npos) << home;
    EXPECT_EQ(Send({{"cmd", "get"}, {"value", "coins"}})["value"], 500);  // the starting purse

    // Play: the first level is the seeker's tutorial, so the reveal shows the role at once.
    ASSERT_TRUE(TapAway("HomeGUI", "PlayButton")) << Texts();
    ASSERT_TRUE(StepUntil([&] { return IsOpen("ShowRoleGUI"); }, 5.0)) << Texts();
    const std::string reveal = Texts();
    EXPECT_NE(reveal.find("Your role |"), std::string::npos) << reveal;

    // The match: its timer counts down from the level's 90 seconds.
    ASSERT_TRUE(StepUntil([&] { return IsOpen("GamePlayGUI"); }, 10.0)) << Texts();
    EXPECT_NE(Texts().find("Drag on the left to walk"), std::string::npos) << "the tutorial hint";
    const std::regex clock("(\\d\\d):(\\d\\d) \\|");
    std::smatch first, later;
    const std::string startText = Texts();
    ASSERT_TRUE(std::regex_search(startText, first, clock)) << startText;
    Send({{"cmd", "step"}, {"seconds", 3}});
    const std::string laterText = Texts();
    ASSERT_TRUE(std::regex_search(laterText, later, clock)) << laterText;
    const int startSeconds = std::stoi(first[1]) * 60 + std::stoi(first[2]);
    const int laterSeconds = std::stoi(later[1]) * 60 + std::stoi(later[2]);
    EXPECT_LE(startSeconds, 90);
    EXPECT_GE(startSeconds - laterSeconds, 2);
    EXPECT_LE(startSeconds - laterSeconds, 4);
    json player = Send({{"cmd", "get"}, {"value", "player"}})["value"];
    EXPECT_EQ(player["team"], "Seeker");
    EXPECT_TRUE(player["playing"].get<bool>());

    // A seeker that stands still lets the timer run out: the hiders win.
    ASSERT_TRUE(StepUntil([&] { return IsOpen("LoseGUI"); }, 100.0, 1.0)) << Texts();
    const std::string result = Texts();
    EXPECT_NE(result.find("Time's up! |"), std::string::npos) << result;
    EXPECT_NE(result.find("Revive |"), std::string::npos) << result;
    EXPECT_EQ(result.find("Home |"), std::string::npos) << "home waits behind the revive offer: " << result;
    // The offer runs out: home shows instead.
    ASSERT_TRUE(StepUntil([&] { return Texts().find("Home |") != std::string::npos; }, 8.0, 0.5)) << Texts();
    Send({{"cmd", "step"}, {"seconds", 1}});
    EXPECT_EQ(Texts().find("Revive |"), std::string::npos) << Texts();

    // Home again, on the same level, the progress kept in the saves.
    ASSERT_TRUE(TapAway("LoseGUI", "HomeParent/HomeButton")) << Texts();
    ASSERT_TRUE(StepUntil([&] { return IsOpen("HomeGUI"); }, 15.0)) << Texts();
    home = Texts();
    EXPECT_NE(home.find("Level 1 |"), std::string::npos) << home;
    EXPECT_TRUE(fs::exists(root.path() / "saves" / "prefs.db"));
    EXPECT_EQ(game->Quit(), 0);
}

}  // namespace
