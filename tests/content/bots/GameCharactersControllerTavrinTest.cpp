/*
 * Exercises the roster through whole matches: bots placed on a map built for the test, fighters
 * killed until a side is empty, opponents picked by distance, and a second match placed over the
 * first. Placement comes first and CallAllCharacterToPlay second, because bots stay inactive
 * between the two. Wins and removals arrive through events, which the tests record and compare
 * with the roster's lists. The pool carries bots and pets from one match to the next, so the last
 * tests place twice on the same map and check that nothing of the first match leaks into the
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/Scripts/Characters/PetTavrin.h"
#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// The player as the roster sees it: a character that is listed, seen and given opponents.
class StandIn : public CharacterTavrin {
public:
    void KnockBack(CharacterTavrin*) override {}
    void GetStun(CharacterTavrin*) override {}
    using CharacterTavrin::SetIsVisible;
};

// Hider points lie on z = 6 and seeker points on z = -6, spaced 4 apart from x = -10, so three
// hiders get x = -10, -6 and -2. No two points coincide, which lets a test tell them apart by x
// and z alone.
content::LevelMap Points(int hiders, int seekers)
{
    content::LevelMap layout = BotTestScene::Room(30.f, 30.f);
    for (int i = 0; i < hiders; ++i) layout.hiderSpawns.push_back({-10.f + 4.f * i, 0.f, 6.f});
    for (int i = 0; i < seekers; ++i) layout.seekerSpawns.push_back({-10.f + 4.f * i, 0.f, -6.f});
    return layout;
}

// The expected count is the smaller of points and wanted, and the error is expected when wanted
// exceeds points: 3 bots on 2 points place 2 and report.
struct PlacementCase {
    int points;
    int wanted;
    size_t placed;
    bool error;
};

class RosterPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RosterPlacementTest, EachBotTakesItsOwnRandomPointAndTooFewPointsAreReported)
{
    const PlacementCase& c = GetParam();
    BotTestScene scene;
    MapTavrin& map = scene.Build(Points(c.points, 1));
    scene.roster->CreateCharacters(map, c.wanted, 0);

    const auto& bots = scene.roster->CreatedHiderBots();
    ASSERT_EQ(bots.size(), c.placed);
    // Two bots on one point would collapse into a single entry, leaving the set smaller than the
    // number placed. Exact float keys work because the bots have not moved since placement.
    std::set<std::pair<float, float>> used;
    for (size_t i = 0; i < bots.size(); ++i) {
        const Vector3 at = bots[i]->transform().position();
        used.insert({at.x, at.z});
        EXPECT_EQ(bots[i]->CreateIndex(), static_cast<int>(i));
        EXPECT_EQ(bots[i]->transform().parent(), &scene.roster->transform());
        EXPECT_FALSE(bots[i]->isActiving) << "placed, not yet playing";
    }
    EXPECT_EQ(used.size(), c.placed) << "no two bots share a point";
    // Drawing points for one match must not consume them, since the same map can be filled again
    // for the next.
    EXPECT_EQ(map.HiderAvailablePositions().size(), static_cast<size_t>(c.points))
        << "the map's list is kept";
    const auto errors = scene.host.log().errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Not enough available position to create object"),
              c.error ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Points, RosterPlacementTest,
                         ::testing::Values(PlacementCase{5, 3, 3, false}, PlacementCase{2, 3, 2, true},
                                           PlacementCase{3, 0, 0, false}),
                         [](const auto& info) {
                             // Yields names such as 3BotsOn5Points. GoogleTest needs them unique
                             // and made of letters, digits and underscores.
                             return std::to_string(info.param.wanted) + "BotsOn" +
                                    std::to_string(info.param.points) + "Points";
                         });

// Two hider bots and two seeker bots, and the player on one side.
class RosterMatchTest : public ::testing::Test {
protected:
    // The bots are placed before the player is added, so the player's index follows those of its
    // team's two bots. The win handler just records the winner; it does not call FinishGame, so a
    // test sees the state that the kills alone produced.
    void Start(Team playerTeam)
    {
        scene.roster->CreateCharacters(scene.Build(Points(2, 2)), 2, 2);
        player = &scene.host.Create("Player").AddComponent<StandIn>();
        scene.roster->AddPlayer(player, playerTeam);
        scene.roster->CallAllCharacterToPlay();
        scene.roster->OnTeamWin.Add([this](Team winner) { winners.push_back(winner); });
    }
    BotTavrin& Hider(size_t i) { return *scene.roster->CreatedHiderBots().at(i); }
    BotTavrin& Seeker(size_t i) { return *scene.roster->CreatedSeekerBots().at(i); }

    BotTestScene scene;
    StandIn* player = nullptr;
    std::vector<Team> winners;
};

TEST_F(RosterMatchTest, TheSeekersWinWhenTheLastHiderBotFallsAndThePlayerSeeks)
{
    Start(Team::Seeker);
    // The two seeker bots hold indices 0 and 1.
    EXPECT_EQ(player->CreateIndex(), 2);
    std::vector<CharacterTavrin*> removed;
    // The event is static and the handler captures locals by reference, so it has to be
    // disconnected before this test returns.
    auto connection =
        GameCharactersControllerTavrin::OnRemoveCharacter.Add([&](CharacterTavrin* character, Team team) {
            EXPECT_EQ(team, Team::Hider);
            EXPECT_EQ(std::count(scene.roster->ActivingHiders().begin(), scene.roster->ActivingHiders().end(),
                                 character),
                      1)
                << "raised while still listed";
            removed.push_back(character);
        });
    Hider(0).BeKilled(&Seeker(0));
    EXPECT_TRUE(Hider(1).IsLastCharacterInTeam());
    EXPECT_TRUE(winners.empty());
    Hider(1).BeKilled(player);
    GameCharactersControllerTavrin::OnRemoveCharacter.Remove(connection);
    EXPECT_EQ(removed, (std::vector<CharacterTavrin*>{&Hider(0), &Hider(1)}));
    EXPECT_EQ(winners, std::vector<Team>{Team::Seeker});
}

TEST_F(RosterMatchTest, WhileTheHiderPlayerIsListedItsTeamIsNeverEmptied)
{
    Start(Team::Hider);
    Hider(0).BeKilled(&Seeker(0));
    Hider(1).BeKilled(&Seeker(1));
    EXPECT_TRUE(winners.empty());
    EXPECT_EQ(scene.roster->ActivingHiders(), std::vector<CharacterTavrin*>{player});
    EXPECT_TRUE(player->IsLastCharacterInTeam());

    Seeker(0).BeKilled(player);
    // Losing does not count as a removal, so the seeker team still has a member and no win is
    // raised. Reviving the bot first lets the kill below take it off the list and empty the team.
    Seeker(1).Lose();  // a seeker dying with its team stays listed
    EXPECT_TRUE(winners.empty());
    Seeker(1).Revive();
    Seeker(1).BeKilled(player);
    EXPECT_EQ(winners, std::vector<Team>{Team::Hider});
}

// Finishing differs by side: winning hiders celebrate and stop acting, losing seekers die yet stay
// listed. Those deaths must not raise a second win, hence the empty winners list at the end.
TEST_F(RosterMatchTest, FinishGameCrownsTheWinnersAndTheLosersOfTheListedTeams)
{
    Start(Team::Hider);
    scene.roster->FinishGame(Team::Hider);
    EXPECT_EQ(Hider(0).MainAnimationController()->CurrentState(), CharacterAnimState::Win);
    EXPECT_FALSE(Hider(1).isActiving);
    EXPECT_FALSE(Seeker(0).IsAlive()) << "seeker bots die with their team";
    EXPECT_EQ(scene.roster->ActivingSeekers().size(), 2u);
    EXPECT_TRUE(winners.empty());
}

TEST_F(RosterMatchTest, NearestVisibleOpponentsWithTiesToTheEarlierAndNoneKeepsThePrevious)
{
    Start(Team::Seeker);
    // The player stands exactly between the two hider bots.
    const Vector3 a = Hider(0).transform().position();
    const Vector3 b = Hider(1).transform().position();
    // Both hiders share z = 6, so a point midway in x and one unit off in z is equally far from
    // each: with hiders at x = -10 and -6 it is (-8, 5), the square root of 5 from both. The tie
    // has to go to the one listed first.
    player->transform().SetPosition((a + b) * 0.5f + Vector3(0.f, 0.f, -1.f));
    CharacterTavrin* first = scene.roster->ActivingHiders().front();
    EXPECT_EQ(scene.roster->GetNearestOpponent(Team::Hider, player->transform()), first);

    scene.host.StepSeconds(scene.roster->timeDelayChangeCharacterNearestTaget);
    scene.roster->CheckAndSetNearestOpponent();
    EXPECT_EQ(player->NearestOpponent(), first);
    for (CharacterTavrin* hider : scene.roster->ActivingHiders())
        static_cast<StandIn*>(hider)->SetIsVisible(false);
    scene.host.StepSeconds(1.0);
    scene.roster->CheckAndSetNearestOpponent();
    EXPECT_EQ(player->NearestOpponent(), first) << "no visible hider: the old opponent stays";
    // The direct query does return null when nobody is visible; keeping the old opponent is the
    // doing of CheckAndSetNearestOpponent.
    EXPECT_EQ(scene.roster->GetNearestOpponent(Team::Hider, player->transform()), nullptr);
}

TEST(RosterNextMatchTest, AStaleBlindfoldEndDoesNotWakeTheSeekerOfTheNextMatch)
{
    BotTestScene scene;
    MapTavrin& map = scene.Build(Points(1, 1));
    scene.PlacePair(map);
    scene.roster->CallAllCharacterToPlay();
    BotTavrin* first = scene.seeker;
    scene.host.StepSeconds(2.0);

    // The match ends early and the next one is placed; the pool hands the same seeker back.
    scene.roster->CreateCharacters(map, 1, 1);
    // Without the same object coming back, a leftover timer would act on a bot outside this match
    // and the checks below would prove nothing.
    ASSERT_EQ(scene.roster->CreatedSeekerBots().at(0), first);
    // Leaves four more seconds for anything still pending from the first match to fire on the
    // reused seeker.
    scene.host.StepSeconds(4.0);
    EXPECT_FALSE(first->isActiving) << "placed for the next match, not yet in play";
    EXPECT_FALSE(first->CanActing());
}

TEST(RosterPetsTest, MostHiderBotsGetAPetAndTheListHoldsOnlyThisMatchsPets)
{
    BotTestScene scene;
    MapTavrin& map = scene.Build(Points(10, 1));
    scene.roster->CreateCharacters(map, 10, 0);
    const size_t firstMatch = scene.roster->ActivingPets().size();
    // Accepts a range rather than one exact count; the upper bound says that no bot brings more
    // than one pet on average.
    EXPECT_GE(firstMatch, 4u);
    EXPECT_LE(firstMatch, 10u);
    for (PetTavrin* pet : scene.roster->ActivingPets()) {
        EXPECT_TRUE(pet->gameObject().activeSelf());
        EXPECT_NE(pet->FollowerTarget(), nullptr);
    }
    scene.roster->CreateCharacters(map, 10, 0);
    // A pet of the first match left in the list after being recycled would be inactive, making
    // this count smaller than the list.
    size_t active = 0;
    for (PetTavrin* pet : scene.roster->ActivingPets()) active += pet->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, scene.roster->ActivingPets().size()) << "last match's pets are recycled and dropped";
}

}  // namespace
