/*
 * Checks that the bot tuning file in the content directory loads, and that a damaged copy is
 * refused with one exact message. Each refused case parses the shipped file, makes one change and
 * writes the result to a temporary directory. The loader is then pointed at that copy, so the
 * shipped file is only ever read here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/DataCatalogues.h"
#include "content/templates/BotTemplates.h"
#include "support/HeadlessWorld.h"

namespace {

// Parsed afresh on each call, so a change made for one case does not reach the next.
nlohmann::json Shipped()
{
    std::ifstream in(content::ContentDirectory() / "templates" / "Bots.json");
    return nlohmann::json::parse(in);
}

TEST(BotTuningTest, TheShippedTuningLoads)
{
    std::string error;
    const auto tuning =
        content::BotTuning::LoadFromFile(content::ContentDirectory() / "templates" / "Bots.json", &error);
    ASSERT_TRUE(tuning) << error;
    EXPECT_GT(tuning->seeker.agent.speed, 0.f);
    EXPECT_GT(tuning->attacker.range, 0.f);
    EXPECT_FALSE(tuning->hiderModel.empty());
}

// One change to the shipped file and the line it must give.
struct BadTuning {
    const char* name;
    void (*change)(nlohmann::json&);
    const char* message;
};

class BotTuningRejectsTest : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BotTuningRejectsTest, WithOneLineNamingTheFileAndTheField)
{
    // Has to exist before the loader runs, since both log checks read from it: no error from
    // LoadFromFile, then exactly one from ReloadTuning.
    tavrin::test::LogCapture log;
    tavrin::test::TempDir dir;
    nlohmann::json json = Shipped();
    GetParam().change(json);
    const auto file = dir.path() / "Bots.json";
    // The stream is a temporary, destroyed at the end of this statement; that closes the file, so
    // the loader below reads it complete.
    std::ofstream(file) << json.dump();

    std::string error;
    EXPECT_FALSE(content::BotTuning::LoadFromFile(file, &error));
    // For NegativeSpeed the whole text is the file's path followed by ": hider.agent.speed:
    // expected a number >= 0, got -1".
    EXPECT_EQ(error, file.string() + ": " + GetParam().message);
    EXPECT_TRUE(log.errors().empty()) << "the loader only reports";
    EXPECT_FALSE(content::BotTemplates::ReloadTuning(file));
    EXPECT_EQ(log.errors(), std::vector<std::string>{error}) << "whoever stops on it logs it, once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BotTuningRejectsTest,
    ::testing::Values(BadTuning{"MissingSection", [](nlohmann::json& j) { j.erase("pet"); },
                                "pet: missing, expected an object"},
                      BadTuning{"NegativeSpeed", [](nlohmann::json& j) { j["hider"]["agent"]["speed"] = -1; },
                                "hider.agent.speed: expected a number >= 0, got -1"},
                      BadTuning{"TextForACount",
                                [](nlohmann::json& j) { j["seeker"]["attacker"]["numOfRay"] = "four"; },
                                "seeker.attacker.numOfRay: expected an integer, got string"},
                      BadTuning{"MissingModel", [](nlohmann::json& j) { j["hider"].erase("model"); },
                                "hider.model: missing, expected a non-empty string"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
