/*
 * Checks the sphere probe that a pack carries: which objects it reports, in what order, and what
 * it logs. It can be asked directly through Raycast or left to scan in each physics step while
 * active. In both cases it only raises the event, and even Attack deals no blow, since that is
 * left to whoever listens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Combat/StraightWeaponTavrin.h"
#include "tests/game/Scripts/Combat/CombatTestScene.h"

using engine::Vector3;
using tavrin::test::CombatTestScene;
using tavrin::test::kHiderLayer;
using tavrin::test::kItemLayer;
using tavrin::test::kSeekerLayer;
using tavrin::test::TargetDummy;

namespace {

// A pack's probe: a sphere of radius 1.5 at chest height, on the seeker and item layers.
class StraightWeaponTest : public ::testing::Test {
protected:
    StraightWeaponTest()
    {
        engine::GameObject& object = scene.host.Create("Pack");
        object.transform().SetPosition({0.f, 1.f, 0.f});
        weapon = &object.AddComponent<StraightWeaponTavrin>();
        weapon->range = 1.5f;
        weapon->SetLayer({kSeekerLayer, kItemLayer});
        weapon->OnAttackableObjectInRange.Add(
            [this](IAttackableObjectTavrin* obj) { reports.push_back(obj); });
    }

    // The whole line must match, so the trailing space in "Detected attack: " is part of the text
    // being looked for.
    size_t LogCount(const std::string& text)
    {
        size_t n = 0;
        for (const auto& line : scene.host.log().lines()) n += line.text == text ? 1 : 0;
        return n;
    }

    CombatTestScene scene;
    StraightWeaponTavrin* weapon = nullptr;
    std::vector<IAttackableObjectTavrin*> reports;
};

TEST_F(StraightWeaponTest, ReportsEveryAttackableWithinTheSphereInCreationOrder)
{
    // With radius 0.5 this seeker's near side is 1 unit from the probe's centre, inside the 1.5.
    // The far one's is at 2.5, outside. The hider and the hidden seeker are close enough but fail
    // on the layer and on CanAttack().
    TargetDummy& seeker = scene.Dummy("Seeker", {0.f, 0.f, 1.5f}, kSeekerLayer);
    // A wall between does not shield from a sphere.
    scene.Wall({-0.8f, 1.f, 0.f}, {0.1f, 2.f, 2.f});
    TargetDummy& crate = scene.Dummy("Crate", {-1.5f, 0.f, 0.f}, kItemLayer);
    scene.Dummy("FarSeeker", {0.f, 0.f, 3.f}, kSeekerLayer);
    scene.Dummy("Hider", {1.f, 0.f, 0.f}, kHiderLayer);
    TargetDummy& hidden = scene.Dummy("Hidden", {0.f, 0.f, -1.f}, kSeekerLayer);
    hidden.canAttack = false;

    // The direction points along +Z, yet the crate lies at -X: the sphere ignores the direction it
    // is given.
    EXPECT_EQ(weapon->Raycast({0.f, 0.f, 1.f}), &crate) << "the last one reported";
    EXPECT_EQ(reports, (std::vector<IAttackableObjectTavrin*>{&seeker, &crate}));
    EXPECT_TRUE(seeker.blows.empty()) << "the pack decides on the blow";

    weapon->Attack();
    EXPECT_TRUE(seeker.blows.empty());
}

TEST_F(StraightWeaponTest, LogsEachProbeAndEachFind)
{
    weapon->Active(true);
    scene.FixedSteps(2);
    EXPECT_EQ(LogCount("Detecting attack"), 2u);
    EXPECT_EQ(LogCount("Detected attack: "), 0u);
    EXPECT_TRUE(reports.empty());

    scene.Dummy("Seeker", {0.f, 0.f, 1.f}, kSeekerLayer);
    scene.FixedSteps(3);
    // The two empty probes from before plus three new ones make 5, while finds are logged only for
    // the last three.
    EXPECT_EQ(LogCount("Detecting attack"), 5u);
    EXPECT_EQ(LogCount("Detected attack: "), 3u);
    EXPECT_EQ(reports.size(), 3u) << "every step reports again";

    weapon->Active(false);
    scene.FixedSteps(2);
    EXPECT_EQ(LogCount("Detecting attack"), 5u);
}

}  // namespace
