#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "DrivenGame.h"
#include "app/AutoplayPlayer.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace {

// The third level (the house, the first with a role choice) in a driven game.
class AutoplayPlayerTest : public ::testing::Test, protected tavrin::test::DrivenGame {
protected:
    AutoplayPlayerTest() : DrivenGame(5, 2) {}
};

// A hider in the first match of a run walks off from where it started: its first push lands as the
// match screen opens, and its turns must turn rather than press a skill button.
TEST_F(AutoplayPlayerTest, AHiderWalksAwayFromItsStartInTheFirstMatch)
{
    app::AutoplayPlayer player(*driver, session->world(), 5, Team::Hider);
    auto playing = [] {
        auto* match = GamePlayControllerTavrin::Ins();
        return match && match->IsPlaying() && match->CurrentPlayer() ? match->CurrentPlayer() : nullptr;
    };
    for (int i = 0; i < 3000 && !playing(); ++i) ASSERT_TRUE(player.Act());
    PlayerTavrin* hider = playing();
    ASSERT_NE(hider, nullptr);
    ASSERT_EQ(GamePlayControllerTavrin::Ins()->GetCurTeam(), Team::Hider);
    const engine::Vector3 start = hider->transform().position();
    const double started = session->world().time().time;
    float farthest = 0.f;
    while (session->world().time().time - started < 4.0 && playing()) {
        ASSERT_TRUE(player.Act());
        const engine::Vector3 at = hider->transform().position();
        farthest = std::max(farthest, std::hypot(at.x - start.x, at.z - start.z));
    }
    EXPECT_GT(farthest, 4.f);
}

}  // namespace
