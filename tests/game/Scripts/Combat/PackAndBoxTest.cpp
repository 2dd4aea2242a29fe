/*
 * Tests two things that take part in a fight: a pack that swings forward and back and knocks back
 * what its probe touches, and a box that breaks when struck and may leave a weapon behind. For the
 * pack, PlayAnimation starts the swing, the probe reports targets during the physics steps, and
 * the blows carry the pack's owner. For the box, a direct BeAttacked call breaks it at once, so
 * the tests count the objects in the world before and after. The weapon comes from a catalogue
 * that the fixture fills by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/Scripts/Combat/BoxTavrin.h"
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"
#include "game/Scripts/Combat/PackAnimationTavrin.h"
#include "game/Scripts/Combat/StraightWeaponTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "tests/game/Scripts/Combat/CombatTestScene.h"

using namespace engine;
using tavrin::test::CombatCharacter;
using tavrin::test::CombatTestScene;
using tavrin::test::TargetDummy;

namespace {

// A pack held at the origin, swinging along +Z, its probe on seekers and items; its owner stands
// behind it.
class PackTest : public ::testing::Test {
protected:
    PackTest()
    {
        owner = &scene.Body<CombatCharacter>("Owner", {0.f, 0.f, -3.f}, tavrin::test::kHiderLayer);
        GameObject& object = scene.host.Create("Pack");
        object.SetActive(false);  // wired before it wakes, as a template is
        object.transform().SetPosition({0.f, 1.f, 0.f});
        probe = &object.AddComponent<StraightWeaponTavrin>();
        // The probe is a sphere of this radius around the pack. The pack's own range, set below,
        // is a separate value that belongs to the swing.
        probe->range = 0.6f;
        probe->SetLayer({tavrin::test::kSeekerLayer, tavrin::test::kItemLayer});
        pack = &object.AddComponent<PackAnimationTavrin>();
        pack->straightWeapon = probe;
        pack->range = 1.f;
        object.SetActive(true);
        // The owner becomes the agent of every blow, which the first test checks. It stands 3
        // units behind on the hider layer, so the probe does not pick it up.
        pack->SetOwner(owner);
    }

    float PackZ() const { return pack->transform().localPosition().z; }

    CombatTestScene scene;
    CombatCharacter* owner = nullptr;
    StraightWeaponTavrin* probe = nullptr;
    PackAnimationTavrin* pack = nullptr;
};

TEST_F(PackTest, ASwingLastsAboutHalfASecondAndATapDuringItIsIgnored)
{
    // The near side of this seeker is at z = 0.7, just outside the probe's 0.6 at rest. The pack
    // has to move forward by more than 0.1 before it can touch it.
    TargetDummy& seeker = scene.Dummy("Seeker", {0.f, 0.f, 1.2f}, tavrin::test::kSeekerLayer);
    pack->PlayAnimation();
    scene.FixedSteps(5);  // 0.1 s: on its way forward
    pack->PlayAnimation();
    EXPECT_GT(PackZ(), 0.2f);
    scene.FixedSteps(20);  // 0.5 s
    EXPECT_TRUE(pack->IsPlayingAnim());
    EXPECT_LT(PackZ(), 0.f);  // pulled back past rest
    scene.FixedSteps(4);      // 0.58 s
    EXPECT_FALSE(pack->IsPlayingAnim());
    EXPECT_FLOAT_EQ(PackZ(), 0.f);
    EXPECT_FALSE(probe->IsActiving());

    ASSERT_FALSE(seeker.blows.empty());
    // One swing may strike the same seeker in several steps, so the test checks the kind and the
    // agent of each blow rather than a fixed number.
    for (const auto& blow : seeker.blows) {
        EXPECT_EQ(blow.type, AttackType::KnockBack);
        EXPECT_EQ(blow.agent, owner);
    }
    // Only the forward reach touched it: the second tap added no second swing.
    const size_t blows = seeker.blows.size();
    // Another 0.6 s is longer than a whole swing, so a second tap that had been queued would have
    // shown its blows by now.
    scene.FixedSteps(30);
    EXPECT_EQ(seeker.blows.size(), blows);
}

TEST_F(PackTest, ASeekerWalkingIntoTheProbeDuringThePullBackIsStillHit)
{
    TargetDummy& seeker = scene.Dummy("Seeker", {0.f, 0.f, 6.f}, tavrin::test::kSeekerLayer);
    pack->PlayAnimation();
    scene.FixedSteps(12);  // 0.24 s: pulling back
    EXPECT_TRUE(seeker.blows.empty());
    // The position is the capsule's centre, hence y = 1. With radius 0.5 the body now covers z
    // from 0 to 1, in the path of the returning probe.
    seeker.transform().SetPosition({0.f, 1.f, 0.5f});
    scene.FixedSteps(3);
    EXPECT_FALSE(seeker.blows.empty());
}

TEST_F(PackTest, NothingIsHitOutsideASwingNorOnTheHidersLayer)
{
    // Both dummies already overlap the probe at rest: their centres are 0.3 and about 0.42 away,
    // against 0.6 + 0.5. Distance therefore cannot explain a missing blow, only the absence of a
    // swing or the layer.
    TargetDummy& seeker = scene.Dummy("Seeker", {0.f, 0.f, 0.3f}, tavrin::test::kSeekerLayer);
    TargetDummy& hider = scene.Dummy("Hider", {0.3f, 0.f, 0.3f}, tavrin::test::kHiderLayer);
    scene.FixedSteps(10);
    EXPECT_TRUE(seeker.blows.empty());
    pack->PlayAnimation();
    scene.FixedSteps(30);
    EXPECT_FALSE(seeker.blows.empty());
    EXPECT_TRUE(hider.blows.empty());  // a pack never knocks back the player's own side
}

// --- boxes ---

class BoxTest : public ::testing::Test {
protected:
    BoxTest()
    {
        // The weapon catalogue of the data store, with one pick-up template; the store never starts
        // loading here.
        GameObject& store = scene.host.Create("Data");
        store.SetActive(false);
        data = &store.AddComponent<DataManagerTavrin>();
        // The component is disabled while its object is still inactive, so activating the object
        // below does not start it.
        data->SetEnabled(false);
        auto weapon = std::make_shared<WeaponDataTavrin>();
        weapon->DisplayName = "Bat";
        weapon->IsMeele = true;
        weapon->ItemPrefab =
            MakePrefab("BatItem", [](GameObject& root) { root.AddComponent<CollectableWeaponTavrin>(); });
        data->listWeaponData = std::make_shared<ListWeaponDataTavrin>();
        // The catalogue holds a single record, so any weapon that drops must be this one, whatever
        // the draw.
        data->listWeaponData->listWeapon.push_back(weapon);
        store.SetActive(true);
        breakEffect = MakePrefab(
            "Break", [](GameObject& root) { root.AddComponent<DorskExtension::Common::RecylableObject>(); });
    }

    BoxTavrin& Box(Vector3 position)
    {
        GameObject& object = scene.host.Create("Box");
        object.transform().SetPosition(position);
        object.SetLayer(tavrin::test::kItemLayer);
        object.SetTag(std::string(TagNamesTavrin::Attackable));
        object.AddComponent<BoxCollider>();
        auto& box = object.AddComponent<BoxTavrin>();
        box.breakEffect = breakEffect;
        return box;
    }

    CombatTestScene scene;
    DataManagerTavrin* data = nullptr;
    PrefabRef breakEffect;
};

TEST_F(BoxTest, TwoBlowsInOneStepBreakABoxOnceWithOneEffectAndAtMostOneWeapon)
{
    int broken = 0;
    int effects = 0;
    int weapons = 0;
    for (int i = 0; i < 40; ++i) {
        BoxTavrin& box = Box({static_cast<float>(i) * 3.f, 0.5f, 0.f});
        // A broken box is deactivated, not destroyed, and still counts as an object. The
        // difference after the blows is therefore just what the break created.
        const size_t before = scene.host.world().objectCount();
        box.BeAttacked(nullptr, AttackType::Kill);
        // The second blow lands on a box that is already broken. If it were handled again, it
        // would add a second effect or another chance of a weapon.
        box.BeAttacked(nullptr, AttackType::KnockBack);
        broken += box.IsBroken() && !box.gameObject().activeSelf();
        const size_t added = scene.host.world().objectCount() - before;
        ASSERT_LE(added, 2u) << "box " << i;
        // The first new object is taken as the effect and the second as the weapon. No frame runs
        // inside the loop, and each break must add an effect object of its own for the total to
        // reach 40.
        effects += added >= 1;
        weapons += added == 2;
    }
    EXPECT_EQ(broken, 40);
    EXPECT_EQ(effects, 40);
    // 69 in 100 drop: far from none and from all, and far from the 31 of an inverted draw.
    EXPECT_GT(weapons, 18);
    EXPECT_LT(weapons, 38);
}

TEST_F(BoxTest, ADroppedWeaponCarriesItsRecordAndLiesWhereTheBoxWas)
{
    CollectableWeaponTavrin* dropped = nullptr;
    // A single box may drop nothing, so up to 20 are broken until one does. At 69 in 100, the
    // chance that all 20 stay empty is below one in a billion.
    for (int i = 0; i < 20 && !dropped; ++i) {
        BoxTavrin& box = Box({5.f, 0.5f, static_cast<float>(i)});
        box.BeAttacked(nullptr, AttackType::Stun);
        for (auto* item : scene.host.world().activeScene().rootObjects()) {
            if (auto* weapon = item->GetComponent<CollectableWeaponTavrin>()) {
                dropped = weapon;
                // The loop stops after the first drop, so a weapon found here belongs to the box
                // just broken, and i gives its place.
                EXPECT_EQ(weapon->transform().position(), Vector3(5.f, 0.5f, static_cast<float>(i)));
            }
        }
    }
    ASSERT_NE(dropped, nullptr);
    // This compares pointers: the weapon must hold the very record of the catalogue, not a copy
    // with equal fields.
    EXPECT_EQ(dropped->GetCurrentData(), data->listWeaponData->listWeapon.front());
}

}  // namespace
