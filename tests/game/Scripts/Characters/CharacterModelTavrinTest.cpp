/*
 * Tests how a full-body model wears hats, holds weapons and passes through the object pool. The
 * fixture builds a body prefab and has the pool spawn it under a character; the tests then swap
 * equipment on that model and inspect its slots, the renderer list of its controller and the
 * pool's counts. The two kinds of equipment end differently: a replaced hat is destroyed, while a
 * replaced weapon is recycled and may be mounted again. A recycled model gets a fresh local pose
 * but keeps its hat, texture and look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/WeaponDataTavrin.h"
#include "support/HeadlessWorld.h"

using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

// Creates a new material on each call, so a material found in the controller's lists can be traced
// to one renderer.
void AddMesh(GameObject& go)
{
    go.AddComponent<engine::MeshFilter>(engine::MeshFactory::Cube());
    go.AddComponent<MeshRenderer>(engine::Material::Create());
}

// A full-body model as the templates build it: anchors on the root, the body renderer with the
// controller on a child, the hat slot under the body.
engine::PrefabRef BodyPrefab(engine::World& world)
{
    // The builder keeps a reference to the world, so the prefab must not be spawned from once that
    // world is gone.
    return engine::MakePrefab("Body", [&world](GameObject& root) {
        auto& model = root.AddComponent<CharacterFullBodyModelTavrin>();
        GameObject& body = world.CreateGameObject("Mesh", &root.transform());
        AddMesh(body);
        model.mainRenderer = &body.AddComponent<ModelRendererTavrin>();
        model.hatParent = &world.CreateGameObject("HatParent", &body.transform()).transform();
        model.weaponPos = &world.CreateGameObject("WeaponPos", &root.transform()).transform();
        model.weaponPos->SetLocalPosition({0.4f, 1.f, 0.f});
        model.fpsCFT = &world.CreateGameObject("FpsCFT", &root.transform()).transform();
        model.faceCFT = &world.CreateGameObject("FaceCFT", &root.transform()).transform();
    });
}

// A hat whose renderer sits one level down, so "the first renderer found in it or its children" matters.
std::shared_ptr<HatDataTavrin> Hat(engine::World& world, const std::string& id)
{
    // The caller holds the only shared owner, while SetHat takes a raw pointer. Tests that use the
    // data again keep it in a local.
    auto hat = std::make_shared<HatDataTavrin>();
    hat->ID = id;
    hat->Model = engine::MakePrefab("Hats/" + id, [&world](GameObject& root) {
        AddMesh(world.CreateGameObject("Shape", &root.transform()));
    });
    return hat;
}

// The scale of 3 and the child mesh are there to be noticed: mounting must reset the root's scale,
// which a template of scale 1 could not show. The RecylableObject on the root is what the model
// returns from Weapon() and what goes back to the pool.
std::shared_ptr<WeaponDataTavrin> Weapon(engine::World& world, const std::string& name, bool melee)
{
    auto weapon = std::make_shared<WeaponDataTavrin>();
    weapon->DisplayName = name;
    weapon->IsMeele = melee;
    weapon->WeaponPrefab = engine::MakePrefab("Weapons/" + name, [&world](GameObject& root) {
        root.AddComponent<RecylableObject>();
        root.transform().SetLocalScale(Vector3(3.f));
        AddMesh(world.CreateGameObject("Shape", &root.transform()));
    });
    return weapon;
}

// Gives each test one spawned model on a character that is moved and turned, so that a mix-up of
// local and world pose cannot hide behind an identity parent.
class CharacterModelTavrinTest : public ::testing::Test {
protected:
    // The pool and the prefab must exist before the spawn. The fatal check at the end stops a test
    // whose model is null before its body dereferences it.
    void SetUp() override
    {
        pool = &headless.Create("Pool").AddComponent<PoolObjects>();
        prefab = BodyPrefab(headless.world());
        character = &headless.Create("Character");
        character->transform().SetPosition({5.f, 0.f, -2.f});
        character->transform().SetRotation(engine::Euler({0.f, 90.f, 0.f}));
        model = pool->SpawnObject<CharacterFullBodyModelTavrin>(prefab, &character->transform());
        ASSERT_NE(model, nullptr);
    }

    // Valid only while model is set, which SetUp asserts.
    ModelRendererTavrin& controller() { return *model->MainRenderer(); }

    // Compares addresses only, so it may be asked about a renderer that has left the list.
    bool Listed(const engine::Renderer* renderer)
    {
        for (const auto& r : controller().MainRenderers())
            if (r.Get() == renderer) return true;
        return false;
    }

    // Declared first and so destroyed last: the prefab, whose builder refers to this world, is
    // released before it.
    tavrin::test::HeadlessWorld headless;
    PoolObjects* pool = nullptr;
    engine::PrefabRef prefab;
    GameObject* character = nullptr;
    CharacterFullBodyModelTavrin* model = nullptr;
};

}  // namespace

TEST_F(CharacterModelTavrinTest, HatSwapMovesTheScanHighlightToTheNewHatOnly)
{
    // Both hats stay owned here for the whole test, since the model is handed raw pointers.
    auto cap = Hat(headless.world(), "Cap");
    auto crown = Hat(headless.world(), "Crown");

    model->SetHat(cap.get());
    GameObject* first = model->CurrentHat();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), model->hatParent);
    // The renderer is on the Shape child, so it is found only by a search that goes below the
    // hat's root.
    auto* firstRenderer = first->GetComponentInChildren<engine::Renderer>();
    EXPECT_TRUE(Listed(firstRenderer));
    // The hat's material is added behind those of the body, which is why the last entry is
    // compared.
    EXPECT_EQ(controller().TempMaterials().back(), firstRenderer->material());

    // The scan is switched on before the swap so that the old hat carries layer 10 when it is
    // taken off.
    controller().TurnOnOffScan(true);
    EXPECT_EQ(firstRenderer->gameObject().layer(), 10) << "the hat is highlighted with the body";

    model->SetHat(crown.get());
    GameObject* second = model->CurrentHat();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(Listed(firstRenderer));
    auto* secondRenderer = second->GetComponentInChildren<engine::Renderer>();
    EXPECT_TRUE(Listed(secondRenderer));
    EXPECT_EQ(controller().MainRenderers().size(), 3u) << "body twice and one hat";

    // Switching off reaches just the renderers listed now: the new hat goes to layer 0 and the old
    // one keeps its 10. Reading the old renderer still works because its destruction waits for the
    // next step.
    controller().TurnOnOffScan(false);
    EXPECT_EQ(secondRenderer->gameObject().layer(), 0);
    EXPECT_EQ(firstRenderer->gameObject().layer(), 10) << "the replaced hat is no longer driven";

    // Hats are really destroyed, not pooled.
    engine::Ref<GameObject> gone(first);
    // Destruction is carried out in this step, after which the reference reads as null while the
    // raw pointer first must no longer be used.
    headless.Step();
    EXPECT_EQ(gone.Get(), nullptr);

    model->SetHat(nullptr);
    EXPECT_EQ(model->CurrentHat(), nullptr);
    EXPECT_FALSE(Listed(secondRenderer));
    // Three entries less the hat leave the two of the body; materials and renderers have to shrink
    // together.
    EXPECT_EQ(controller().MainRenderers().size(), 2u);
    EXPECT_EQ(controller().TempMaterials().size(), 2u);
    model->SetHat(nullptr);  // bareheaded stays bareheaded, quietly
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(CharacterModelTavrinTest, RecycledModelSitsOnItsNewParentAndKeepsItsLooks)
{
    auto skin = std::make_shared<engine::Texture>(2, 2, "Skin");
    // The hat data is a temporary that dies at the end of this statement, so from here on only the
    // spawned hat object is left to rely on.
    model->SetHat(Hat(headless.world(), "Cap").get());
    controller().SetRendererMainTexture(skin);
    controller().SetVisible(false);
    // Something moved the model while it was in use.
    model->transform().SetLocalPosition({1.f, 2.f, 3.f});
    // A pose that differs from identity in both position and rotation, so that the reset on the
    // next spawn can be seen.
    model->transform().SetLocalRotation(engine::Euler({10.f, 20.f, 30.f}));
    GameObject* hat = model->CurrentHat();

    // Recycling switches the object off and files it under the prefab's name, from where the next
    // spawn of that prefab takes it.
    model->Recyle();
    EXPECT_EQ(pool->WaitingCount("Body"), 1u);
    EXPECT_FALSE(model->gameObject().activeSelf());

    GameObject& other = headless.Create("Other");
    other.transform().SetPosition({-4.f, 1.f, 7.f});
    other.transform().SetRotation(engine::Euler({0.f, -45.f, 0.f}));
    auto* again = pool->SpawnObject<CharacterFullBodyModelTavrin>(prefab, &other.transform());
    ASSERT_EQ(again, model) << "the pooled model is reused";
    EXPECT_EQ(again->transform().parent(), &other.transform());
    // The local pose is back to zero, so the world position equals that of the new parent, (-4, 1,
    // 7), and nothing of (1, 2, 3) remains.
    EXPECT_EQ(again->transform().localPosition(), Vector3(0.f));
    EXPECT_EQ(again->transform().localRotation(), engine::QuaternionIdentity);
    EXPECT_NEAR(glm::distance(again->transform().position(), other.transform().position()), 0.f, 1e-5f);

    // Hat, skin and look stay until the next owner sets its own.
    EXPECT_EQ(again->CurrentHat(), hat);
    // The texture and the render queue of 3000 were in place before recycling; a new owner that
    // wants another look has to set it.
    for (const auto& m : controller().TempMaterials()) {
        EXPECT_EQ(m->mainTexture(), skin);
        EXPECT_EQ(m->renderQueue(), 3000);
    }
}

TEST_F(CharacterModelTavrinTest, OnlyMeleeWeaponsAreMountedAndTheOldOneGoesBackToThePool)
{
    auto bat = Weapon(headless.world(), "Bat", true);
    auto pan = Weapon(headless.world(), "Pan", true);
    auto bow = Weapon(headless.world(), "Bow", false);

    // Neither no weapon nor a ranged one mounts anything on an empty hand, and neither leaves a
    // child behind.
    model->SetWeapon(nullptr);
    model->SetWeapon(bow.get());
    EXPECT_EQ(model->Weapon(), nullptr);
    EXPECT_EQ(model->weaponPos->childCount(), 0u);

    model->SetWeapon(bat.get());
    RecylableObject* first = model->Weapon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), model->weaponPos);
    EXPECT_EQ(first->transform().localPosition(), Vector3(0.f));
    EXPECT_EQ(first->transform().localScale(), Vector3(1.f)) << "the template's scale of 3 is reset";
    EXPECT_EQ(first->transform().localRotation(), engine::QuaternionIdentity);

    // A ranged weapon is ignored here too and does not empty the hand.
    model->SetWeapon(bow.get());
    EXPECT_EQ(model->Weapon(), first) << "a ranged weapon leaves the mounted one";

    // The swap recycles the bat first owned by the hand: it is inactive, waits under its own name
    // and hangs below the pool, no longer on weaponPos.
    model->SetWeapon(pan.get());
    RecylableObject* second = model->Weapon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->WaitingCount("Weapons/Bat"), 1u);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool->transform());

    // The same weapon again comes back out of the pool.
    model->SetWeapon(bat.get());
    // The same pointer as before proves reuse. The two weapons change places, so the bat's waiting
    // count drops from 1 to 0 and the pan's rises to 1.
    EXPECT_EQ(model->Weapon(), first);
    EXPECT_EQ(pool->WaitingCount("Weapons/Bat"), 0u);
    EXPECT_EQ(pool->WaitingCount("Weapons/Pan"), 1u);
    EXPECT_TRUE(headless.log().errors().empty());
}
