#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/templates/MatchTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterModelTavrin.h"
#include "game/Scripts/Characters/PlayerRotatorTavrin.h"
#include "game/Scripts/Combat/BoxTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Combat/CoinTavrin.h"
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/LoseGUITavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"
#include "tests/content/MatchFixture.h"

using namespace engine;
using tavrin::test::MatchFixture;
using tavrin::test::TestLevel;

namespace {

// Counts the frames since the running match ended (-1 while it runs).
class FramesSinceTheMatchEnded : public Behaviour {
public:
    void Update() override
    {
        if (frames >= 0)
            ++frames;
        else if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
                 match && !match->IsPlaying())
            frames = 0;
    }
    int frames = -1;
};

class MatchTest : public MatchFixture {
protected:
    int StoredLevel() const { return PlayerPrefs::GetInt("CURRENT_LEVEL", -1); }
    int LoseLines()
    {
        int lines = 0;
        for (const std::string& line : headless.log().Texts(LogLevel::Info)) lines += line == "Lose";
        return lines;
    }

    // Turns the player to face a point by dragging on the aiming area, then lets the aim settle.
    void FacePoint(Vector3 point)
    {
        const Vector3 to = point - player().transform().position();
        const float wanted = glm::degrees(std::atan2(to.x, to.z));
        const PlayerRotatorTavrin& aim = *player().Rotator();
        float turn = DeltaAngle(aim.TargetAngle().y, wanted);
        while (std::abs(turn) > 0.5f) {
            const float step = Clamp(turn, -60.f, 60.f);
            DragAim({step / aim.changeSpeed, 0.f});
            turn = DeltaAngle(aim.TargetAngle().y, wanted);
        }
        headless.Step(20);
    }

    CharacterTavrin* OnlySeekerBot() const
    {
        for (CharacterTavrin* seeker : roster().ActivingSeekers())
            if (seeker != &player()) return seeker;
        return nullptr;
    }
};

TEST_F(MatchTest, AHiderWhoOutlastsTheTimerWinsAndTheNextLevelIsStoredBeforeTheWinScreenOpens)
{
    Boot({TestLevel{.timeHider = 6}, TestLevel{.scene = "Map_Warehouse"}});
    StartAs(Team::Hider);
    EXPECT_TRUE(match()->IsPlaying());
    EXPECT_EQ(match()->TimePlay(), 6);
    const double start = Time::realtimeSinceStartup();
    ASSERT_TRUE(headless.StepUntil([&] { return !match()->IsPlaying(); }, 60 * 8));
    EXPECT_NEAR(Time::realtimeSinceStartup() - start, 6.0, 0.1);
    EXPECT_TRUE(headless.log().Contains("kelvorn_level_0_passed"));
    // Stored at once, while the win screen still waits its 3 seconds.
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_FALSE(IsOpen("WinGUI"));
    EXPECT_FALSE(IsOpen("GamePlayGUI"));
    headless.StepSeconds(2.9);
    EXPECT_FALSE(IsOpen("WinGUI"));
    headless.StepSeconds(0.2);
    ASSERT_TRUE(IsOpen("WinGUI"));

    // Collect: home, on the next level's freshly built match.
    headless.StepSeconds(2.6);  // the plain collect shows after two seconds
    TapOn("WinGUI/CollectButton");
    ASSERT_TRUE(headless.StepUntil(
        [&] {
            return IsOpen("HomeGUI") && match()->CurrentMap() &&
                   match()->CurrentLevelData()->SceneName == "Map_Warehouse";
        },
        600));
    EXPECT_EQ(headless.log().errors().size(), 0u) << headless.log().errors().front();
}

// The gate reads the stored level index when the end screen is due, so a won third level (index 2)
// already counts as the fourth.
struct AdCase {
    const char* name;
    int levelIndex;
    Team team;  // a hider outlasts the timer, a seeker runs out of it
    int interstitials;
};

class EndScreenAdTest : public MatchTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(EndScreenAdTest, AnInterstitialComesBetweenAMatchAndItsEndScreenOnlyFromTheFourthLevelOn)
{
    const AdCase& c = GetParam();
    const TestLevel quiet{.timeSeeker = 3, .timeHider = 3};
    Boot({quiet, quiet, quiet, quiet, quiet}, c.levelIndex);
    StartAs(c.team);
    const char* screen = c.team == Team::Hider ? "WinGUI" : "LoseGUI";
    ASSERT_TRUE(headless.StepUntil([&] { return !match()->IsPlaying(); }, 60 * 5));
    headless.StepSeconds(3.05);  // the end sequence's own wait
    EXPECT_EQ(IsOpen(screen), c.interstitials == 0);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen(screen); }, 60 * 8))
        << "the advertisement never ended";
    EXPECT_EQ(interstitials, c.interstitials);
}

INSTANTIATE_TEST_SUITE_P(Levels, EndScreenAdTest,
                         ::testing::Values(AdCase{"LossOnTheThirdLevel", 2, Team::Seeker, 0},
                                           AdCase{"WinOnTheThirdLevel", 2, Team::Hider, 1},
                                           AdCase{"LossOnTheFourthLevel", 3, Team::Seeker, 1},
                                           AdCase{"LossOnTheFirstLevel", 0, Team::Seeker, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, ASeekerWhoRunsOutOfTimeLosesAndIsOfferedARevive)
{
    Boot({TestLevel{.timeSeeker = 6}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 10));
    EXPECT_TRUE(headless.log().Contains("kelvorn_level_0_failed"));
    EXPECT_TRUE(headless.log().Contains("Lose"));
    EXPECT_EQ(StoredLevel(), 0);
    auto* lose = DorskExtension::GUI::GUIController::Ins()->GetGUI<LoseGUITavrin>("LoseGUI");
    EXPECT_TRUE(lose->CanRevive());
    EXPECT_EQ(lose->titleText->text(), "Time's up!");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);

    // The revive, paid with a rewarded advertisement, gives the seeker 30 more seconds.
    TapOn("LoseGUI/ReviveParent/ReviveButton");
    ASSERT_TRUE(headless.StepUntil([&] { return match()->IsPlaying(); }, 60 * 8));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    const auto* timer =
        headless.Find("GUIController/GamePlayGUI/Timer/Text")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(timer->text(), "00:30");
}

TEST_F(MatchTest, ASeekerKnockedOutBeforeTheTimeUpIsToldSo)
{
    Boot({TestLevel{.timeSeeker = 60}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return match()->IsPlaying(); }, 60 * 8));
    player().BeKilled(nullptr);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 4));
    EXPECT_EQ(DorskExtension::GUI::GUIController::Ins()->GetGUI<LoseGUITavrin>("LoseGUI")->titleText->text(),
              "Knocked out!");
}

// A time-up that comes after the match ended changes nothing; the second loss offers no revive.
TEST_F(MatchTest, AHiderCaughtBySeekerBotLosesOnceAndAfterAReviveASecondLossOffersNone)
{
    Boot({TestLevel{.seekers = 1, .timeHider = 300}});
    StartAs(Team::Hider);
    CharacterTavrin* seeker = OnlySeekerBot();
    ASSERT_NE(seeker, nullptr);

    // A weapon lying just ahead: walking into it arms the hider.
    int equippedSeconds = -1;
    PlayerTavrin::OnEquipWeapon.Add(this, [&](int32_t seconds) { equippedSeconds = seconds; });
    headless.StepSeconds(0.6);
    const auto weapon = DataManagerTavrin::Ins()->listWeaponData->listWeapon.front();
    auto* pickUp = DorskExtension::Common::PoolObjects::Ins()->SpawnObject<CollectableWeaponTavrin>(
        weapon->ItemPrefab,
        player().transform().position() + player().transform().right() * 2.5f + Vector3(0.f, 1.f, 0.f),
        nullptr);
    ASSERT_NE(pickUp, nullptr);
    pickUp->SetWeapon(weapon);
    Stick({1.f, 0.f});
    headless.StepSeconds(0.5);
    Stick({0.f, 0.f});
    PlayerTavrin::OnEquipWeapon.RemoveAll(this);
    EXPECT_EQ(equippedSeconds, weapon->TimeUse);
    EXPECT_TRUE(player().PackArmAnimations().empty());

    // Back turned to the seeker, the hider is caught once it is free to hunt.
    FacePoint(2.f * player().transform().position() - seeker->transform().position());
    ASSERT_TRUE(headless.StepUntil([&] { return !player().IsAlive(); }, 60 * 60)) << "never caught";
    EXPECT_FALSE(match()->IsPlaying());
    GamePlayGUITavrin::OnTimeUp.Invoke();  // a late time-up
    EXPECT_FALSE(match()->IsPlaying());
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 4));
    headless.StepSeconds(3.5);
    EXPECT_FALSE(IsOpen("WinGUI"));
    EXPECT_EQ(LoseLines(), 1);
    EXPECT_FALSE(headless.log().Contains("_passed"));
    EXPECT_EQ(StoredLevel(), 0);
    auto* lose = DorskExtension::GUI::GUIController::Ins()->GetGUI<LoseGUITavrin>("LoseGUI");
    EXPECT_TRUE(lose->CanRevive());
    EXPECT_EQ(lose->titleText->text(), "Caught!");

    // Revived: packs again, whatever was held, and the hunt goes on.
    TapOn("LoseGUI/ReviveParent/ReviveButton");
    ASSERT_TRUE(headless.StepUntil([&] { return match()->IsPlaying(); }, 60 * 8));
    EXPECT_TRUE(player().IsAlive());
    EXPECT_EQ(player().PackArmAnimations().size(), 2u);
    EXPECT_EQ(match()->ReviveTime(), 1);
    ASSERT_TRUE(headless.StepUntil([&] { return !player().IsAlive(); }, 60 * 60)) << "never caught again";
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 4));
    EXPECT_FALSE(DorskExtension::GUI::GUIController::Ins()->GetGUI<LoseGUITavrin>("LoseGUI")->CanRevive());
    EXPECT_EQ(headless.Find("GUIController/LoseGUI/ReviveParent")->transform().localScale().x, 0.f);
}

// Leaving through the pause screen's home ends a match silently: no result, no screen, no level event.
TEST_F(MatchTest, AMatchLeftMidPlayEndsWithoutAResult)
{
    Boot({TestLevel{.seekers = 1, .timeHider = 8}});
    StartAs(Team::Hider);
    headless.StepSeconds(2.0);
    match()->QuitMatch();
    EXPECT_FALSE(match()->IsPlaying());
    EXPECT_FALSE(IsOpen("GamePlayGUI"));
    match()->QuitMatch();  // twice changes nothing
    // Until the home action's reload the seeker bot may still catch the hider: that is no loss either.
    headless.StepSeconds(15.0);  // past the timer and any end sequence
    EXPECT_FALSE(IsOpen("WinGUI"));
    EXPECT_FALSE(IsOpen("LoseGUI"));
    EXPECT_FALSE(headless.log().Contains("_passed"));
    EXPECT_FALSE(headless.log().Contains("_failed"));
    EXPECT_EQ(LoseLines(), 0);
    EXPECT_EQ(StoredLevel(), 0);
}

TEST_F(MatchTest, AHiderWhoKnocksOutTheLastSeekerWinsWithASlowMotionFinishOfOneRealSecond)
{
    // On a tutorial level every bot counts as the last of its team.
    Boot({TestLevel{.scene = "Map_Tutorial_Hider",
                    .tutorial = true,
                    .team = "Hider",
                    .seekers = 1,
                    .timeHider = 300},
          TestLevel{}});
    TapOn("HomeGUI/PlayButton");
    WaitForPlay();
    CharacterTavrin* seeker = OnlySeekerBot();
    ASSERT_NE(seeker, nullptr);
    // A bow lying to the right: it outreaches the ghost's catch by far.
    headless.StepSeconds(0.5);
    std::shared_ptr<WeaponDataTavrin> bow;
    for (const auto& weapon : DataManagerTavrin::Ins()->listWeaponData->listWeapon)
        if (!weapon->IsMeele) bow = weapon;
    ASSERT_NE(bow, nullptr);
    bow->TimeUse =
        120;  // held for the whole fight: a picked-up weapon goes back to packs when its time is up
    auto* pickUp = DorskExtension::Common::PoolObjects::Ins()->SpawnObject<CollectableWeaponTavrin>(
        bow->ItemPrefab, player().transform().position() + Vector3(2.5f, 1.f, 0.f), nullptr);
    pickUp->SetWeapon(bow);
    Stick({1.f, 0.f});
    headless.StepSeconds(0.4);
    Stick({0.f, 0.f});
    ASSERT_NE(player().attacker, nullptr);

    // Facing the hunter as it comes. The slow finish is timed from the frame the match ends, which
    // may fall in the middle of a turn.
    auto& watch = headless.Create("WinWatch").AddComponent<FramesSinceTheMatchEnded>();
    bool won = false;
    for (int i = 0; i < 120 && !won; ++i) {
        if (seeker->IsAlive()) FacePoint(seeker->transform().position());
        headless.Step(10);
        won = !match()->IsPlaying();
    }
    ASSERT_TRUE(won) << "the seeker was never knocked out";
    ASSERT_TRUE(player().IsAlive());
    EXPECT_FALSE(seeker->IsAlive());
    // The knocked-out seeker bursts where it fell.
    const auto& made = DorskExtension::Common::PoolObjects::Ins()->CreatedCounts();
    const auto death =
        made.find(content::MatchTemplates::Effect(content::MatchTemplates::kDeathEffect)->name);
    EXPECT_TRUE(death != made.end() && death->second >= 1u);
    EXPECT_TRUE(player().IsSlowDownAttack());
    EXPECT_FLOAT_EQ(Time::timeScale(), ConstantsTavrin::TIME_SCALE_DOWN_ATTACK);
    ASSERT_LT(watch.frames, 54);
    headless.Step(54 - watch.frames);  // 0.9 s of real time since the end
    EXPECT_FLOAT_EQ(Time::timeScale(), ConstantsTavrin::TIME_SCALE_DOWN_ATTACK);
    EXPECT_FALSE(player().fullBodyParent->activeSelf());
    headless.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(player().fullBodyParent->activeSelf());  // the victory pose
    EXPECT_FALSE(player().armParent->activeSelf());
    EXPECT_EQ(StoredLevel(), 1);
}

// --- the player's start of play ---

struct StartCase {
    const char* name;
    bool tutorial;
    Team team;
    bool walksAfterBlend;
};

class StartOfPlayTest : public MatchTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOfPlayTest, WhoMayWalkRightAfterTheCameraBlendAndEveryoneAfterFiveSeconds)
{
    const StartCase& c = GetParam();
    const TestLevel level{.scene = c.tutorial ? "Map_Tutorial_Seeker" : "Map_House",
                          .tutorial = c.tutorial,
                          .team = c.team == Team::Seeker ? "Seeker" : "Hider",
                          .timeSeeker = 60,
                          .timeHider = 60};
    Boot({level});
    if (c.tutorial) {
        TapOn("HomeGUI/PlayButton");
        WaitForPlay();
    } else {
        StartAs(c.team);
    }
    ASSERT_EQ(player().CurrentTeam(), c.team);
    headless.StepSeconds(player().TimeChangeCamera() + 0.05);
    EXPECT_TRUE(player().armParent->activeSelf());  // first person now
    // Ahead: a match starts facing open floor.
    Vector3 from = player().transform().position();
    Stick({0.f, 1.f});
    headless.StepSeconds(1.0);
    EXPECT_EQ(glm::distance(player().transform().position(), from) > 5.f, c.walksAfterBlend);
    EXPECT_EQ(player().isLockedAttack, !c.tutorial);
    Stick({0.f, 0.f});
    headless.StepSeconds(4.2);  // past five seconds from the start
    EXPECT_FALSE(player().isLockedAttack);
    from = player().transform().position();
    Stick({0.f, c.walksAfterBlend ? -1.f : 1.f});  // back the way it came, or ahead from the spawn
    headless.StepSeconds(0.3);
    Stick({0.f, 0.f});
    EXPECT_GT(glm::distance(player().transform().position(), from), 2.f);
}

INSTANTIATE_TEST_SUITE_P(Roles, StartOfPlayTest,
                         ::testing::Values(StartCase{"HiderWalksAtOnce", false, Team::Hider, true},
                                           StartCase{"SeekerIsBlindfolded", false, Team::Seeker, false},
                                           StartCase{"TutorialSeekerWalksAtOnce", true, Team::Seeker, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, AnArmedHiderCannotStrikeForFiveSecondsThenBreaksTheBoxAhead)
{
    Boot({TestLevel{.timeHider = 60}});
    match()->StartPlayWithHiderRole(true);
    WaitForPlay();
    headless.StepSeconds(0.5);
    // A crate right in front of the eyes.
    GameObject& crate = headless.Create("Crate");
    crate.transform().SetPosition(player().transform().position() + player().transform().forward() * 1.3f +
                                  Vector3(0.f, 1.2f, 0.f));
    crate.SetLayer(LayerConstantsTavrin::ITEM_LAYER);
    crate.AddComponent<BoxCollider>();
    content::MatchTemplates::MakeBreakable(crate);
    auto* box = crate.GetComponent<BoxTavrin>();
    headless.StepSeconds(4.2);  // 4.7 s into play
    EXPECT_FALSE(box->IsBroken());
    ASSERT_TRUE(headless.StepUntil([&] { return box->IsBroken(); }, 120)) << "the box was never struck";
}

// A crate in the player's way stops it, so the camera never ends up inside one; once broken it is no
// longer in the way.
TEST_F(MatchTest, ThePlayerWalksUpToACrateNotThroughItUntilItIsBroken)
{
    Boot({TestLevel{.timeHider = 60}});
    match()->StartPlayWithHiderRole(true);
    WaitForPlay();
    headless.StepSeconds(0.5);
    const Vector3 start = player().transform().position();
    // Ahead, where a match starts facing open floor.
    const Vector3 forward = player().transform().forward();
    GameObject& crate = headless.Create("Crate");
    crate.transform().SetPosition(start + forward * 3.f + Vector3(0.f, 0.5f, 0.f));
    crate.transform().SetRotation(player().transform().rotation());
    crate.SetLayer(LayerConstantsTavrin::ITEM_LAYER);
    crate.AddComponent<BoxCollider>();
    content::MatchTemplates::MakeBreakable(crate);
    const auto ahead = [&] { return glm::dot(player().transform().position() - start, forward); };
    Stick({0.f, 1.f});
    headless.StepSeconds(1.5);
    EXPECT_GT(ahead(), 1.5f) << "it walked up to the crate";
    EXPECT_LT(ahead(), 2.5f) << "it stopped at the crate's side";
    crate.GetComponent<BoxTavrin>()->BeAttacked(&player(), AttackType::KnockBack);
    headless.StepSeconds(1.0);
    Stick({0.f, 0.f});
    EXPECT_GT(ahead(), 3.5f) << "the broken crate no longer stops it";
}

// A seeker bot hunting a hider on the far side of a standing crate goes round it, not through it.
TEST_F(MatchTest, ASeekerBotChasingAHiderAcrossACrateGoesRoundIt)
{
    Boot({TestLevel{.seekers = 1, .timeHider = 300}});
    StartAs(Team::Hider);
    CharacterTavrin* seeker = OnlySeekerBot();
    ASSERT_NE(seeker, nullptr);
    // The house's crate in its south-east room, with open floor west and east of it.
    const Vector3 crateAt(6.f, 0.5f, -12.f);
    BoxTavrin* crate = nullptr;
    for (const auto& scene : headless.world().scenes())
        for (GameObject* root : scene->rootObjects())
            for (BoxTavrin* box : root->GetComponentsInChildren<BoxTavrin>())
                if (glm::length(box->transform().position() - crateAt) < 0.01f) crate = box;
    ASSERT_NE(crate, nullptr);
    auto* hiderLegs = player().GetComponent<NavMeshAgent>();
    auto* seekerLegs = seeker->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(hiderLegs && seekerLegs);
    ASSERT_TRUE(hiderLegs->Warp({9.5f, 0.f, -12.f}));
    ASSERT_TRUE(seekerLegs->Warp({4.f, 0.f, -12.f}));
    // Seen from above, how far the seeker stands outside the crate.
    float least = 1e9f;
    const auto reached = [&] {
        const Vector3 at = seeker->transform().position();
        const float dx = std::max(std::abs(at.x - crateAt.x) - 0.5f, 0.f);
        const float dz = std::max(std::abs(at.z - crateAt.z) - 0.5f, 0.f);
        if (!crate->IsBroken()) least = std::min(least, std::sqrt(dx * dx + dz * dz));
        const Vector3 gap = player().transform().position() - at;
        return !player().IsAlive() || std::hypot(gap.x, gap.z) < 1.5f;
    };
    ASSERT_TRUE(headless.StepUntil(reached, 60 * 15)) << "the seeker never got to the hider";
    EXPECT_FALSE(crate->IsBroken());
    EXPECT_GT(least, 0.3f) << "it walked into the crate";
}

// A weapon in hand is seen in the lower right of the first-person view, not standing up the right edge
// behind the skill buttons with only its top showing.
TEST_F(MatchTest, AHeldWeaponShowsInTheLowerRightOfTheView)
{
    Boot({TestLevel{.timeHider = 60}});
    match()->StartPlayWithHiderRole(true);
    WaitForPlay();
    headless.StepSeconds(0.5);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    int checked = 0;
    for (const auto& weapon : DataManagerTavrin::Ins()->listWeaponData->listWeapon) {
        if (!weapon->IsMeele) continue;
        SCOPED_TRACE(weapon->DisplayName);
        player().CollectWeapon(weapon);
        headless.StepSeconds(1.5);  // past the camera's blend
        const engine::MeshRenderer* held = nullptr;
        for (const engine::MeshRenderer* r :
             player().gameObject().GetComponentsInChildren<engine::MeshRenderer>(false))
            if (const engine::Transform* mount = r->transform().parent();
                mount && mount->gameObject().name().rfind("Weapons/", 0) == 0)
                held = r;
        ASSERT_NE(held, nullptr) << "no weapon in the hand";
        const engine::Mesh& mesh = *held->gameObject().GetComponent<engine::MeshFilter>()->mesh();
        const engine::Matrix4 model = held->transform().localToWorldMatrix();
        // Where the middle of the weapon shows, and how much of its box is on the screen.
        const Vector3 middle = camera->WorldToViewportPoint(
            Vector3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.f)));
        EXPECT_GT(middle.z, 0.f);
        EXPECT_GT(middle.x, 0.6f) << "over the aim in the middle of the view";
        EXPECT_LT(middle.x, 0.87f) << "off at the right edge, behind the skill buttons";
        EXPECT_GT(middle.y, 0.f);
        EXPECT_LT(middle.y, 0.7f) << "up at the top of the view";
        int seen = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local((corner & 1) ? mesh.boundsMax().x : mesh.boundsMin().x,
                                (corner & 2) ? mesh.boundsMax().y : mesh.boundsMin().y,
                                (corner & 4) ? mesh.boundsMax().z : mesh.boundsMin().z);
            const Vector3 at = camera->WorldToViewportPoint(Vector3(model * glm::vec4(local, 1.f)));
            seen += at.z > 0.f && at.x >= 0.f && at.x <= 1.f && at.y >= 0.f && at.y <= 1.f;
        }
        EXPECT_GE(seen, 4) << "corners of the weapon's box on the screen";
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// In a portrait first-person view (about 18 degrees wide each way) the hands stand in the lower corners
// and a hider's two packs are held up in front of them, not out past the edges of the screen.
TEST_F(MatchTest, TheHandsAndThePacksShowInTheLowerCornersOfTheView)
{
    Boot({TestLevel{.timeHider = 60}});
    match()->StartPlayWithHiderRole(false);
    WaitForPlay();
    headless.StepSeconds(1.5);  // past the camera's blend
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto onScreen = [&](const char* name) {
        const engine::Transform* found = nullptr;
        for (const engine::Transform* t :
             player().gameObject().GetComponentsInChildren<engine::Transform>(false))
            if (t->gameObject().name() == name) found = t;
        EXPECT_NE(found, nullptr) << name;
        return found ? camera->WorldToViewportPoint(found->position()) : Vector3(-1.f);
    };
    const Vector3 left = onScreen("PackLeft"), right = onScreen("PackRight"), hand = onScreen("WeaponPos");
    for (const Vector3& at : {left, right, hand}) {
        EXPECT_GT(at.z, 0.f);
        EXPECT_GT(at.y, 0.f);
        EXPECT_LT(at.y, 0.4f) << "not in the lower part of the view";
    }
    EXPECT_GT(left.x, 0.f);
    EXPECT_LT(left.x, 0.35f);
    EXPECT_GT(right.x, 0.65f);
    EXPECT_LT(right.x, 1.f) << "the right pack is off the edge of the screen";
    EXPECT_GT(hand.x, 0.6f);
    EXPECT_LT(hand.x, 1.f) << "the right hand is off the edge of the screen";
}

struct SpeedCase {
    int level;
    float attackSpeed;
};

class AttackSpeedTest : public MatchTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AttackSpeedTest, TheStoredUpgradeSetsTheSwingSpeed)
{
    PlayerPrefs::SetInt("AttackSpeedLevel", GetParam().level);
    Boot({TestLevel{}});
    StartAs(Team::Seeker);
    ASSERT_NE(player().MainAnimationController(), nullptr);
    EXPECT_FLOAT_EQ(player().MainAnimationController()->AttackSpeed(), GetParam().attackSpeed);
}

INSTANTIATE_TEST_SUITE_P(Levels, AttackSpeedTest, ::testing::Values(SpeedCase{0, 1.f}, SpeedCase{9, 1.45f}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// --- pick-ups ---

TEST_F(MatchTest, PickUpsGoToTheHiderAloneAndANewMatchSweepsTheLeftOvers)
{
    Boot({TestLevel{.timeSeeker = 60}});
    StartAs(Team::Seeker);
    headless.StepSeconds(5.2);
    auto* pool = DorskExtension::Common::PoolObjects::Ins();
    // Ahead, where a match starts facing open floor.
    const Vector3 ahead =
        player().transform().position() + player().transform().forward() * 2.5f + Vector3(0.f, 1.f, 0.f);
    const auto weapon = DataManagerTavrin::Ins()->listWeaponData->listWeapon.front();
    auto* pickUp = pool->SpawnObject<CollectableWeaponTavrin>(weapon->ItemPrefab, ahead, nullptr);
    pickUp->SetWeapon(weapon);
    auto* coin = pool->SpawnObject<CoinTavrin>(content::MatchTemplates::Coin(),
                                               ahead + player().transform().right() * 0.3f, nullptr);
    const int coins = DataManagerTavrin::Ins()->Coin();
    Stick({0.f, 1.f});
    headless.StepSeconds(0.6);
    Stick({0.f, 0.f});
    EXPECT_EQ(DataManagerTavrin::Ins()->Coin(), coins + 1);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_TRUE(pickUp->gameObject().activeSelf());  // a seeker leaves weapons where they lie

    // The next match sweeps what is left of this one.
    match()->QuitMatch();
    match()->LoadLevel();
    ASSERT_TRUE(headless.StepUntil([&] { return match()->CurrentMap() != nullptr; }, 600));
    EXPECT_FALSE(pickUp->gameObject().activeSelf());
    for (auto* item : match()->gameObject().GetComponentsInChildren<CollectableItemTavrin>(false))
        EXPECT_EQ(dynamic_cast<CollectableWeaponTavrin*>(item), nullptr) << item->name();
}

}  // namespace
