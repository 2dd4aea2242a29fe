/*
 * Checks that bots take their settings from the level in play and not from the stored progress.
 * The fixture starts a driven session with seed 3 and level index 10. The test steps it until
 * seeker bots exist, makes sure that the played and the stored level really differ, and then
 * compares the bots with the played level's data.
 */
#include <gtest/gtest.h>

#include "DrivenGame.h"
#include "game/Scripts/Characters/BotSeekerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LevelData.h"

namespace {

// A run on the eleventh level (--level) in a fresh data folder, whose stored progress is the first
// level: the seeker's tutorial, with shorter sight and every bot the last of its team.
class LevelChosenForTheRunTest : public ::testing::Test, protected tavrin::test::DrivenGame {
protected:
    LevelChosenForTheRunTest() : DrivenGame(3, 10) {}
};

TEST_F(LevelChosenForTheRunTest, BotsAreMadeForTheLevelBeingPlayed)
{
    // Looked up afresh on every call, because the match may not exist until enough frames have
    // run; null means not yet.
    auto roster = [] {
        auto* match = GamePlayControllerTavrin::Ins();
        return match ? match->CharactersController() : static_cast<GameCharactersControllerTavrin*>(nullptr);
    };
    // At most 200 steps of 10 frames: 2,000 frames, about 33 seconds of game time.
    for (int i = 0; i < 200 && !(roster() && !roster()->CreatedSeekerBots().empty()); ++i)
        ASSERT_TRUE(driver->Execute({"step", {{"cmd", "step"}, {"frames", 10}}}).value("ok", false));
    ASSERT_TRUE(roster() && !roster()->CreatedSeekerBots().empty());
    const LevelData* played = GamePlayControllerTavrin::Ins()->CurrentLevelData();
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(GamePlayControllerTavrin::Ins()->CurrentLevelIndex(), 10);
    ASSERT_EQ(DataManagerTavrin::Ins()->CurrentLevel(), 0);
    ASSERT_FALSE(played->IsTutorial);
    const LevelData* stored = DataManagerTavrin::Ins()->CurrentLevelData();
    // If both levels had the same range, the check below would pass whichever one the bots had
    // read.
    ASSERT_NE(played->HiderRange, stored->HiderRange);

    for (const BotTavrin* bot : roster()->CreatedSeekerBots()) {
        const auto* seeker = dynamic_cast<const BotSeekerTavrin*>(bot);
        ASSERT_NE(seeker, nullptr);
        EXPECT_FLOAT_EQ(seeker->RangeFollowPlayer(), played->HiderRange);
    }
    ASSERT_GT(roster()->CreatedHiderBots().size(), 1u);
    for (const BotTavrin* hider : roster()->CreatedHiderBots()) EXPECT_FALSE(hider->IsLastCharacterInTeam());
}

}  // namespace
