#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/AutomationDriver.h"
#include "app/AutoplayPlayer.h"
#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/ui/Screen.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

// The real game in a fresh data folder, played by the autoplay through the automation driver.
class AutoplayPlayerTest : public ::testing::Test {
protected:
    AutoplayPlayerTest()
    {
        engine::Screen::Reset();
        engine::Input::Reset();
        options.dataDir = data.path();
        options.seed = 5;
        options.headless = true;
        options.level = 2;  // the house: the first level with a role choice
        session = std::make_unique<app::GameSession>(options, clock);
        driver = std::make_unique<app::AutomationDriver>(*session, [this] {
            clock->Advance(1.0 / 60.0);
            session->world().RunFrame();
            return true;
        });
    }
    ~AutoplayPlayerTest() override
    {
        driver.reset();
        session.reset();
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    tavrin::test::TempDir data;
    tavrin::test::LogCapture log;
    app::Options options;
    std::shared_ptr<engine::SteppedClock> clock = std::make_shared<engine::SteppedClock>();
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::AutomationDriver> driver;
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
