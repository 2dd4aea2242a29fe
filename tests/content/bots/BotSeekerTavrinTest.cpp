/*
 * Follows a seeker bot from its blindfold through the chase and the swing to the blow, and checks
 * what interrupts that course. The roster gives the bot its target, stepping the host brings it
 * within reach, and animation events decide when the swing strikes and when the bot wanders on.
 * Frame therefore refreshes the roster before it steps the host, and the winners list records the
 * team wins that the roster reports.
 */
#include <gtest/gtest.h>

#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Combat/ConeAttackerTavrin.h"
#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// A seeker bot with its ghost body and cone attacker, and a hider bot 4 units ahead that stands still
// (in play and visible, but not acting), in an open room.
class BotSeekerTavrinTest : public ::testing::Test {
protected:
    BotSeekerTavrinTest()
    {
        content::LevelMap layout = BotTestScene::Room();
        layout.seekerSpawns = {{0.f, 0.f, 0.f}};
        layout.hiderSpawns = {{0.f, 0.f, 4.f}};
        scene.PlacePair(scene.Build(layout));
        scene.roster->CallAllCharacterToPlay();
        scene.hider->isActiving = false;
        // The hider stands 4 units off, so a range of 6 takes it in from the seeker's starting
        // point.
        scene.seeker->rangeToSeeNearestOpponent = 6.f;
        scene.roster->OnTeamWin.Add([this](Team winner) { winners.push_back(winner); });
    }

    // The match's per-frame refresh, then one frame.
    void Frame()
    {
        scene.roster->CheckAndSetNearestOpponent();
        scene.host.Step();
    }
    bool FrameUntil(const std::function<bool()>& condition, double seconds)
    {
        // The condition is tested before each frame and once more after the last, so success on
        // the final frame still counts; 3 seconds allow 180 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    BotTestScene scene;
    std::vector<Team> winners;
};

TEST_F(BotSeekerTavrinTest, WaitsOutItsBlindfoldThenChasesAndKillsThroughTheSwingEvents)
{
    BotSeekerTavrin& seeker = *scene.seeker;
    BotHiderTavrin& hider = *scene.hider;
    ASSERT_NE(seeker.attacker, nullptr) << "the ghost body carries the seeker's attacker";
    const Vector3 start = seeker.transform().position();

    // The condition never holds, so the full 4.9 seconds run and the result is of no use.
    FrameUntil([] { return false; }, 4.9);
    EXPECT_EQ(seeker.MainAnimationController()->CurrentState(), CharacterAnimState::BlindFold);
    EXPECT_FALSE(seeker.CanActing());
    EXPECT_FALSE(seeker.attacker->IsActiving());
    EXPECT_LT(glm::distance(seeker.transform().position(), start), 0.01f) << "no chase while blindfolded";
    EXPECT_EQ(seeker.NearestOpponent(), &hider) << "the roster has pointed it at the hider already";

    ASSERT_TRUE(FrameUntil([&] { return seeker.isAttacking; }, 3.0)) << "it chases into reach and swings";
    EXPECT_TRUE(seeker.attacker->IsActiving());
    EXPECT_GT(glm::distance(seeker.transform().position(), start), 1.5f);
    EXPECT_TRUE(hider.IsAlive()) << "the swing starts; the blow waits for the \"Attack\" event";
    EXPECT_EQ(seeker.MainAnimationController()->CurrentState(), CharacterAnimState::Attack);

    ASSERT_TRUE(FrameUntil([&] { return !hider.IsAlive(); }, 1.0));
    EXPECT_FALSE(seeker.isAttacking) << "the strike ends the swing";
    EXPECT_EQ(seeker.NearestOpponent(), nullptr) << "the target is forgotten after the strike";
    EXPECT_TRUE(scene.roster->ActivingHiders().empty());
    EXPECT_EQ(winners, std::vector<Team>{Team::Seeker});

    // The wander time serves as a signal: once it differs from the value read here, after the
    // strike, the bot has picked a new destination.
    const float wanderAt = seeker.NextTimeChangeDest();
    ASSERT_TRUE(FrameUntil([&] { return seeker.NextTimeChangeDest() != wanderAt; }, 1.0))
        << "on \"EndAttack\" it heads for a random point";
    EXPECT_TRUE(seeker.Mover()->NavMeshAgent()->hasPath());
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one error in the list.
    EXPECT_TRUE(scene.host.log().errors().empty()) << scene.host.log().errors().front();
}

TEST_F(BotSeekerTavrinTest, AKnockBackDuringTheSwingDropsItSoTheBotActsAgainAfterTheSlide)
{
    BotSeekerTavrin& seeker = *scene.seeker;
    // The limit must cover the blindfold, which is still on after 4.9 s, as well as the chase.
    ASSERT_TRUE(FrameUntil([&] { return seeker.isAttacking; }, 8.0));
    auto* cone = static_cast<ConeAttackerTavrin*>(seeker.attacker.Get());
    // Something must be caught by now, or the zero count after the blow would prove nothing.
    ASSERT_GT(cone->CatchedCount(), 0u);

    seeker.KnockBack(scene.hider);  // a pack blow from the hider's side
    EXPECT_FALSE(seeker.isAttacking);
    EXPECT_EQ(cone->CatchedCount(), 0u) << "what the swing had caught is dropped";
    EXPECT_FALSE(cone->IsActiving());
    EXPECT_TRUE(seeker.isKnockingBack);

    scene.host.StepSeconds(2.1);
    EXPECT_FALSE(seeker.isKnockingBack);
    EXPECT_TRUE(cone->IsActiving());
    EXPECT_TRUE(seeker.CanActing());
    EXPECT_TRUE(scene.hider->IsAlive()) << "the dropped swing never strikes";
}

TEST_F(BotSeekerTavrinTest, OnlyADeathAtSomeonesHandsLeavesTheRoster)
{
    scene.seeker->Lose();  // its team lost
    EXPECT_FALSE(scene.seeker->IsAlive());
    EXPECT_EQ(scene.roster->ActivingSeekers().size(), 1u);
    // Revived first, so that the kill below lands on a living seeker.
    scene.seeker->Revive();
    EXPECT_EQ(scene.seeker->MainAnimationController()->CurrentState(), CharacterAnimState::BlindFold)
        << "a revived seeker is blindfolded again";
    scene.seeker->BeKilled(scene.hider);
    EXPECT_TRUE(scene.roster->ActivingSeekers().empty());
    // The single entry also shows that Lose reported no win of its own.
    EXPECT_EQ(winners, std::vector<Team>{Team::Hider});
}

}  // namespace
