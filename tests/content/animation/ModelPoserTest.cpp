/*
 * Checks that generated character models carry the right poser and that its named states move the
 * body the way a viewer would expect. The tests call Pose directly with a state and a point in its
 * cycle, so no animator has to run, and then read the bone matrices from the renderer beside the
 * poser. Known points of the rest mesh, such as a hand or the head, are carried through those
 * matrices, and their heights and directions are compared with loose bounds. A pose can thus be
 * retouched without breaking a test as long as it still reads the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/DataCatalogues.h"
#include "content/animation/AnimatorControllers.h"
#include "content/animation/ModelPoser.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtMeshes.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessWorld.h"

using content::ArtMeshes;
using content::ModelPoser;
using engine::Vector3;

namespace {

class ModelPoserTest : public ::testing::Test {
protected:
    // Art and animator controllers are registered before a test instantiates its first template.
    void SetUp() override
    {
        content::ArtLibrary::RegisterArt();
        content::RegisterAnimatorControllers(content::ContentDirectory());
    }

    // Builds a human wearing a cap, so the tests can also see whether the hat anchor follows the
    // head. The world owns the object; callers just borrow it.
    engine::GameObject& Human()
    {
        engine::GameObject& body =
            headless.world().Instantiate(*content::CharacterTemplates::HumanFullBody());
        headless.world().Instantiate(*content::CharacterTemplates::Hat("Cap"),
                                     body.transform().Find("Body/HatParent"));
        return body;
    }
    // Expects a child named Body that has a poser, and dereferences it unchecked. The pet keeps
    // its poser on Mesh, so it can't go through here.
    static ModelPoser& PoserOf(engine::GameObject& model)
    {
        return *model.transform().Find("Body")->gameObject().GetComponent<ModelPoser>();
    }
    // Returns a reference, not a copy: tests fetch it once and expect to see new matrices after
    // each later Pose call.
    static const std::vector<engine::Matrix4>& BonesOf(engine::GameObject& model)
    {
        return model.transform().Find("Body")->gameObject().GetComponent<engine::Renderer>()->bones();
    }
    // Where a point of the rest mesh goes under a bone.
    static Vector3 Moved(const engine::Matrix4& bone, Vector3 point)
    {
        // The fourth component is 1 so that the bone's translation applies as well as its rotation
        // and scale.
        return Vector3(bone * engine::Vector4(point, 1.f));
    }

    tavrin::test::HeadlessWorld headless;
};

// Positions in the rest mesh, with left at negative x, y upwards and the front at positive z. They
// are written by hand, so they have to be adjusted if the body's proportions change.
const Vector3 kLeftHand{-0.41f, 0.70f, 0.f};
const Vector3 kRightHand{0.41f, 0.70f, 0.f};
const Vector3 kLeftFoot{-0.12f, 0.06f, 0.05f};
const Vector3 kRightFoot{0.12f, 0.06f, 0.05f};
const Vector3 kHead{0.f, 1.62f, 0.f};

}  // namespace

TEST_F(ModelPoserTest, EveryGeneratedModelCarriesAPoserWithItsBones)
{
    struct Case {
        engine::PrefabRef prefab;
        const char* rendererPath;
        ModelPoser::Rig rig;
        size_t bones;
    };
    const Case cases[] = {
        {content::CharacterTemplates::HumanFullBody(), "Body", ModelPoser::Rig::Human, 5},
        {content::CharacterTemplates::GhostFullBody(content::GhostStyle::Classic, "Ghost"), "Body",
         ModelPoser::Rig::Ghost, 5},
        {content::CharacterTemplates::HumanArms(), "Body", ModelPoser::Rig::Arms, 5},
        {content::CharacterTemplates::Pet("Pup"), "Mesh", ModelPoser::Rig::Pet, 1},
    };
    for (const Case& c : cases) {
        engine::GameObject& model = headless.world().Instantiate(*c.prefab);
        engine::GameObject& part = model.transform().Find(c.rendererPath)->gameObject();
        const ModelPoser* poser = part.GetComponent<ModelPoser>();
        ASSERT_NE(poser, nullptr) << model.name();
        EXPECT_EQ(poser->rig, c.rig) << model.name();
        EXPECT_EQ(part.GetComponent<engine::Renderer>()->bones().size(), c.bones) << model.name();
    }
    // The meshes have the bones the posers write.
    const auto highestBone = [](const engine::Mesh& mesh) {
        // Takes the largest bone index any vertex uses; the mesh must have bone data, because the
        // result is dereferenced. An index beyond the expected last bone would have no matrix from
        // the poser.
        return static_cast<int>(*std::max_element(mesh.bones().begin(), mesh.bones().end()));
    };
    EXPECT_EQ(highestBone(*ArtMeshes::HumanBody()), ArtMeshes::kRightLegBone);
    EXPECT_EQ(highestBone(*ArtMeshes::Ghost()), ArtMeshes::kRightArmBone);
}

TEST_F(ModelPoserTest, StatesMoveTheLimbsTheWayTheyRead)
{
    engine::GameObject& human = Human();
    ModelPoser& poser = PoserOf(human);
    const auto& bones = BonesOf(human);

    // A quarter into the run cycle the legs stride opposite ways and the arms swing against them.
    poser.Pose("Run", 0.25f, 0.f);
    const float leftFoot = Moved(bones[ArtMeshes::kLeftLegBone], kLeftFoot).z;
    const float rightFoot = Moved(bones[ArtMeshes::kRightLegBone], kRightFoot).z;
    // A negative product means the feet are on opposite sides of the body, whichever one leads:
    // 0.3 * -0.3 = -0.09. The arm check below uses the same trick against the foot on its own
    // side.
    EXPECT_LT(leftFoot * rightFoot, 0.f);
    EXPECT_LT(Moved(bones[ArtMeshes::kLeftArmBone], kLeftHand).z * leftFoot, 0.f);

    // Halfway through a swing the right hand is raised high and the left one hangs.
    poser.Pose("Attack0", 0.4f, 0.f);
    // The hand rests at 0.70, so passing 1.6 takes a raised arm, while 0.8 leaves the other arm
    // little room to lift.
    EXPECT_GT(Moved(bones[ArtMeshes::kRightArmBone], kRightHand).y, 1.6f);
    EXPECT_LT(Moved(bones[ArtMeshes::kLeftArmBone], kLeftHand).y, 0.8f);

    // Winning: both hands above the head.
    poser.Pose("Win", 0.f, 0.f);
    EXPECT_GT(Moved(bones[ArtMeshes::kLeftArmBone], kLeftHand).y, kHead.y);
    EXPECT_GT(Moved(bones[ArtMeshes::kRightArmBone], kRightHand).y, kHead.y);

    // At the end of dying the body lies on the ground, and the hat went down with the head.
    poser.Pose("Die", 1.f, 0.f);
    EXPECT_LT(Moved(bones[ArtMeshes::kBodyBone], kHead).y, 0.4f);
    const engine::Transform* hat = human.transform().Find("Body/HatParent");
    EXPECT_LT(hat->localPosition().y, 0.4f);

    // Idle stands: the head where it was built, the hat back on it.
    poser.Pose("Idle", 0.f, 0.f);
    EXPECT_NEAR(glm::distance(Moved(bones[ArtMeshes::kBodyBone], kHead), kHead), 0.f, 1e-4f);
    EXPECT_NEAR(hat->localPosition().y, ArtMeshes::kHumanHeight - 0.1f, 1e-4f);
}

TEST_F(ModelPoserTest, TheWeaponAnchorFollowsTheRightHand)
{
    engine::GameObject& human = Human();
    const engine::Transform* weapon = human.transform().Find("WeaponPos");
    ASSERT_NE(weapon, nullptr);
    // Kept as a copy, since the anchor itself moves with the next pose.
    const Vector3 rest = weapon->localPosition();
    PoserOf(human).Pose("Attack0", 0.4f, 0.f);
    EXPECT_GT(weapon->localPosition().y, rest.y + 0.8f);
    PoserOf(human).Pose("Idle", 0.f, 0.f);
    EXPECT_LT(glm::distance(weapon->localPosition(), rest), 0.05f);
}

TEST_F(ModelPoserTest, ADyingGhostRisesAndShrinks)
{
    engine::GameObject& ghost = headless.world().Instantiate(
        *content::CharacterTemplates::GhostFullBody(content::GhostStyle::Classic, "G"));
    PoserOf(ghost).Pose("Die", 1.f, 0.f);
    const engine::Matrix4& body = BonesOf(ghost)[ArtMeshes::kBodyBone];
    // The point starts at height 0.8. With an even scale below 0.3 it would shrink to under 0.24,
    // so reaching 1.4 takes a lift of more than 1.16.
    EXPECT_GT(Moved(body, {0.f, 0.8f, 0.f}).y, 1.4f);
    // The length of the matrix's first column is the scale along x, and a rotation doesn't change
    // it.
    EXPECT_LT(glm::length(Vector3(body[0])), 0.3f);
}

TEST_F(ModelPoserTest, AStruckCharacterFlinchesBackWithItsArmsUp)
{
    engine::GameObject& human = Human();
    ModelPoser& poser = PoserOf(human);
    const auto& bones = BonesOf(human);
    // The same state and time are posed before and after the blow, so any difference comes from
    // Flinch and not from the run cycle. Pose is called again after it, before the bones are read.
    poser.Pose("Run", 0.f, 0.f);
    const float upright = Moved(bones[ArtMeshes::kBodyBone], kHead).z;
    poser.Flinch();
    // As the blow lands the head goes back (models face +Z) and the hands come up.
    poser.Pose("Run", 0.f, 0.f);
    EXPECT_LT(Moved(bones[ArtMeshes::kBodyBone], kHead).z, upright - 0.2f);
    EXPECT_GT(Moved(bones[ArtMeshes::kRightArmBone], kRightHand).y, 1.f);
}
