/*
 * Builds the prefabs for ghost and human bodies, first-person arms, hats, pets and held weapons
 * from library meshes. Bodies and arms go through BuildModel, which lays down the same set of
 * children, and each builder then adds its own extras, such as a hat anchor, an attacker or a pair
 * of packs. A prefab holds a builder that fills an empty root, so whatever it needs from its
 * arguments is captured by value. RegisterTemplates puts the finished set into Resources under the
 * prefab folder, where data records and the hider bot find bodies by name, so it has to run before
 * they are resolved.
 */
#include "content/templates/CharacterTemplates.h"

#include "content/animation/AnimatorControllers.h"
#include "content/animation/ModelPoser.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtMeshes.h"
#include "content/templates/ArrowTemplate.h"
#include "content/templates/BotTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Characters/PetModelTavrin.h"
#include "game/Scripts/Combat/ConeAttackerTavrin.h"
#include "game/Scripts/Combat/PackAnimationTavrin.h"
#include "game/Scripts/Combat/RangedAttackerTavrin.h"
#include "game/Scripts/Combat/StraightWeaponTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

// Indexed by the integer value of GhostStyle, so the order must follow the enum. The words also
// complete library keys such as "Ghost/Pumpkin".
constexpr const char* kStyleNames[] = {"Classic", "Pumpkin", "Reaper"};

// Creates the child in its parent's world. The position is local to the parent.
GameObject& Child(GameObject& parent, const char* name, Vector3 position = Vector3(0.f))
{
    GameObject& go = parent.world().CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(position);
    return go;
}

// One mesh key fetches the drawn mesh, its shadow mesh and its detail levels, so all three must
// exist under the same name. The material has a key of its own, which lets hats, pets and weapons
// share "Props".
engine::MeshRenderer& AddMesh(GameObject& go, const std::string& mesh, const std::string& material)
{
    auto& filter = go.AddComponent<engine::MeshFilter>(ArtLibrary::Mesh(mesh));
    filter.SetShadowMesh(ArtLibrary::ShadowMesh(mesh));
    filter.SetLods(ArtLibrary::Lods(mesh));
    return go.AddComponent<engine::MeshRenderer>(ArtLibrary::Material(material));
}

// The animator, its relay and the animation controller, in the order the controller expects.
void AddAnimation(GameObject& root, const char* controllerPath)
{
    auto& animator = root.AddComponent<engine::Animator>();
    // Without a registered controller the animator is still added, just with none set, and nothing
    // is logged.
    if (engine::Resources::Exists(controllerPath))
        animator.SetController(engine::Resources::Load<engine::AnimatorController>(controllerPath));
    root.AddComponent<AnimationEventTriggerTavrin>();
    root.AddComponent<CharacterAnimationControllerTavrin>();
}

constexpr float kFirstPersonPitch = 12.f;

// Anchors and body shared by every model; `eyeHeight` places the cameras.
template <class Model>
Model& BuildModel(GameObject& root, const std::string& mesh, const std::string& material, float eyeHeight,
                  Vector3 hand, const char* controllerPath, ModelPoser::Rig rig)
{
    // Model is either the full-body type, whose hatParent the caller sets afterwards, or the plain
    // one used for arms. The pointers filled in below lead to children of this same root.
    auto& model = root.AddComponent<Model>();
    AddAnimation(root, controllerPath);
    GameObject& body = Child(root, "Body");
    AddMesh(body, mesh, material);
    // The poser sits beside the mesh on the child, not on the root, so the weapon and camera
    // points are not children of the object it is attached to.
    body.AddComponent<ModelPoser>().rig = rig;
    model.mainRenderer = &body.AddComponent<ModelRendererTavrin>();
    model.weaponPos = &Child(root, "WeaponPos", hand).transform();
    // The first-person view looks a little down, so the floor ahead fills the screen more than the sky.
    model.fpsCFT = &Child(root, "FpsCFT", {0.f, eyeHeight, 0.05f}).transform();
    // At 12 degrees down, an eye 1.5 units high would have the centre of its view meet the floor
    // about 1.5 / tan(12) = 7 units ahead.
    model.fpsCFT->SetLocalRotation(engine::Euler(kFirstPersonPitch, 0.f, 0.f));
    // The face view looks back at the face from a little way in front of it.
    GameObject& face = Child(root, "FaceCFT", {0.f, eyeHeight + 0.25f, 1.9f});
    // The yaw of 180 turns the view back towards the model. From 1.9 units away, 8 degrees of
    // pitch drop it by 1.9 * tan(8) = 0.27, which cancels the 0.25 of extra height, so it is
    // centred on the eyes.
    face.transform().SetLocalRotation(engine::Euler(8.f, 180.f, 0.f));
    model.faceCFT = &face.transform();
    return model;
}

// The first-person attacker: a fan of rays from just ahead of the eyes. Layers are the role's business.
void AddConeAttacker(GameObject& root, float eyeHeight, float reach)
{
    // Held on a child of its own, 0.35 below the eyes and 0.2 ahead, so the fan starts there and
    // not at the feet.
    GameObject& holder = Child(root, "Attacker", {0.f, eyeHeight - 0.35f, 0.2f});
    auto& cone = holder.AddComponent<ConeAttackerTavrin>();
    cone.range = reach;
    // Angle and ray count are fixed here for the arms. The cone on a full ghost body takes its
    // numbers from the bot tuning.
    cone.catchAngle = 35.f;
    cone.numOfRay = 6;
}

}  // namespace

engine::PrefabRef CharacterTemplates::GhostFullBody(GhostStyle style, std::string name)
{
    // The style becomes a string before the lambda is made, and the builder keeps its own copy, so
    // it does not depend on this call's arguments.
    const std::string look = kStyleNames[static_cast<int>(style)];
    return engine::MakePrefab(std::move(name), [look](GameObject& root) {
        auto& model = BuildModel<CharacterFullBodyModelTavrin>(
            root, "Ghost/" + look, "Ghost/" + look, ArtMeshes::kGhostEyeHeight, {0.46f, 0.95f, 0.15f},
            kCharacterAnimatorPath, ModelPoser::Rig::Ghost);
        // BuildModel has just created "Body", so the result of Find is used without a check.
        // Hanging the anchor from the body makes a hat move with it, and placing it 0.08 below the
        // top lets the hat sit down over the head.
        model.hatParent = &Child(root.transform().Find("Body")->gameObject(), "HatParent",
                                 {0.f, ArtMeshes::kGhostHeight - 0.08f, 0.f})
                               .transform();
        // The seeker bots' reach: a fan of rays in front of the body.
        const BotTuning::Attacker& reach = BotTemplates::Tuning().attacker;
        // The tuning is read when the body is built, so this reach follows a reload for bodies
        // made later. The height is measured from the feet.
        auto& attacker = Child(root, "Attacker", {0.f, reach.height, 0.f}).AddComponent<ConeAttackerTavrin>();
        attacker.catchAngle = reach.catchAngle;
        attacker.numOfRay = reach.numOfRay;
        attacker.range = reach.range;
    });
}

// Every style uses the same arms mesh, and only the material changes with the look. A cone
// attacker with a reach of 2.2 is added, slightly longer than the human arms' 2.
engine::PrefabRef CharacterTemplates::GhostArms(GhostStyle style, std::string name)
{
    const std::string look = kStyleNames[static_cast<int>(style)];
    return engine::MakePrefab(std::move(name), [look](GameObject& root) {
        BuildModel<CharacterModelTavrin>(root, "Ghost/Arms", "Ghost/" + look, ArtMeshes::kGhostEyeHeight,
                                         {0.15f, 1.11f, 0.55f}, kArmAnimatorPath, ModelPoser::Rig::Arms);
        AddConeAttacker(root, ArtMeshes::kGhostEyeHeight, 2.2f);
    });
}

// The shop preview uses this template as well, relying on its hatParent and on the child named
// "Body".
engine::PrefabRef CharacterTemplates::HumanFullBody(std::string name)
{
    return engine::MakePrefab(std::move(name), [](GameObject& root) {
        auto& model = BuildModel<CharacterFullBodyModelTavrin>(
            root, "Human/Body", "Human", ArtMeshes::kHumanEyeHeight, {0.41f, 0.7f, 0.05f},
            kCharacterAnimatorPath, ModelPoser::Rig::Human);
        model.hatParent = &Child(root.transform().Find("Body")->gameObject(), "HatParent",
                                 {0.f, ArtMeshes::kHumanHeight - 0.1f, 0.f})
                               .transform();
    });
}

engine::PrefabRef CharacterTemplates::HumanArms(std::string name)
{
    return engine::MakePrefab(std::move(name), [](GameObject& root) {
        BuildModel<CharacterModelTavrin>(root, "Human/Arms", "Human", ArtMeshes::kHumanEyeHeight,
                                         {0.14f, 1.3f, 0.52f}, kArmAnimatorPath, ModelPoser::Rig::Arms);
        AddConeAttacker(root, ArtMeshes::kHumanEyeHeight, 2.f);
    });
}

// Has a ranged attacker where the other human arms have a cone or packs. The bow is only a mesh:
// the shot comes from the "Attacker" child.
engine::PrefabRef CharacterTemplates::HumanBowArms(std::string name)
{
    return engine::MakePrefab(std::move(name), [](GameObject& root) {
        BuildModel<CharacterModelTavrin>(root, "Human/Arms", "Human", ArtMeshes::kHumanEyeHeight,
                                         {0.14f, 1.3f, 0.52f}, kArmAnimatorPath, ModelPoser::Rig::Arms);
        // Low in the right hand, its curve turned to the eye and clear of the skill buttons at the edge.
        GameObject& bow = Child(root, "Bow", {0.13f, ArtMeshes::kHumanEyeHeight - 0.42f, 0.6f});
        // The mesh is added to the same object that is then turned and scaled, so those settings
        // affect the bow alone and not the arms or the attacker.
        AddMesh(bow, "Weapons/Bow", "Props");
        bow.transform().SetLocalRotation(engine::Euler(0.f, -25.f, 18.f));
        bow.transform().SetLocalScale(Vector3(0.55f));
        GameObject& holder = Child(root, "Attacker", {0.f, ArtMeshes::kHumanEyeHeight - 0.2f, 0.3f});
        auto& ranged = holder.AddComponent<RangedAttackerTavrin>();
        ranged.range = 12.f;
        ranged.shootForce = 2.f;
        ranged.timeDelaySpawnArrow = 1.f;
        // Default arrow settings: a mass of 1, and 5 seconds of game time before it is recycled.
        ranged.arrow = ArrowTemplate();
        // Nested in the holder, so the offsets add up: 0.3 + 0.4 puts the start of the shot 0.7
        // ahead of the root, just in front of the bow at 0.6.
        ranged.shootPosition = &Child(holder, "ShootPosition", {0.f, 0.f, 0.4f}).transform();
    });
}

engine::PrefabRef CharacterTemplates::HumanPackArms(std::string name)
{
    return engine::MakePrefab(std::move(name), [](GameObject& root) {
        BuildModel<CharacterModelTavrin>(root, "Human/Arms", "Human", ArtMeshes::kHumanEyeHeight,
                                         {0.14f, 1.3f, 0.52f}, kArmAnimatorPath, ModelPoser::Rig::Arms);
        // The type decides the side as well as the animation, so each name must stay paired with
        // its type.
        const std::pair<const char*, PackType> hands[] = {{"PackLeft", PackType::Left},
                                                          {"PackRight", PackType::Right}};
        for (const auto& [handName, type] : hands) {
            // Held up in front of the hands, in the lower corners of the view.
            const float side = type == PackType::Left ? -0.12f : 0.12f;
            GameObject& pack = Child(root, handName, {side, ArtMeshes::kHumanEyeHeight - 0.33f, 0.58f});
            // The box is scaled on a child of its own, so the pack object carrying the probe and
            // the swing keeps a scale of 1.
            GameObject& look = Child(pack, "Mesh");
            look.transform().SetLocalScale(Vector3(0.12f, 0.14f, 0.1f));
            AddMesh(look, "Props/Box", "Crate");
            auto& probe = pack.AddComponent<StraightWeaponTavrin>();
            probe.range = 0.7f;
            // The probe is limited to these two layers: seekers and items.
            probe.SetLayer({LayerConstantsTavrin::SEEKER_LAYER, LayerConstantsTavrin::ITEM_LAYER});
            auto& swing = pack.AddComponent<PackAnimationTavrin>();
            swing.range = 1.f;
            swing.packType = type;
            // The swing points to the probe on the same object, so both are destroyed together.
            // Each hand has its own pair.
            swing.straightWeapon = &probe;
            swing.hitEffect = MatchTemplates::Effect(MatchTemplates::kPackHitEffect);
        }
    });
}

// The name serves twice: "Hats/Crown" is both the prefab's name and its mesh key. The mesh goes on
// a child, which leaves the root free to be placed by whoever holds the hat.
engine::PrefabRef CharacterTemplates::Hat(const std::string& hat)
{
    return engine::MakePrefab(
        "Hats/" + hat, [hat](GameObject& root) { AddMesh(Child(root, "Mesh"), "Hats/" + hat, "Props"); });
}

engine::PrefabRef CharacterTemplates::Pet(const std::string& pet)
{
    return engine::MakePrefab("Pets/" + pet, [pet](GameObject& root) {
        auto& model = root.AddComponent<PetModelTavrin>();
        auto& animator = root.AddComponent<engine::Animator>();
        // As with the characters, a missing controller leaves the pet without animation states but
        // still usable as a model.
        if (engine::Resources::Exists(kPetAnimatorPath))
            animator.SetController(engine::Resources::Load<engine::AnimatorController>(kPetAnimatorPath));
        // The model takes its animator from this field, which is why the animator is created
        // before it is set.
        model.animator = &animator;
        GameObject& mesh = Child(root, "Mesh");
        AddMesh(mesh, "Pets/" + pet, "Props");
        mesh.AddComponent<ModelPoser>().rig = ModelPoser::Rig::Pet;
    });
}

// The "/Model" ending belongs to the prefab name only: "Bat" gives the prefab "Weapons/Bat/Model"
// but the mesh "Weapons/Bat".
engine::PrefabRef CharacterTemplates::WeaponModel(const std::string& weapon)
{
    return engine::MakePrefab("Weapons/" + weapon + "/Model", [weapon](GameObject& root) {
        root.AddComponent<DorskExtension::Common::RecylableObject>();
        GameObject& mesh = Child(root, "Mesh");
        AddMesh(mesh, "Weapons/" + weapon, "Props");
        mesh.AddComponent<ModelRendererTavrin>();
        // Only the first-person arms hold these, half a metre from the eye, in the lower right corner:
        // at half size and leaning forward and a little in, the weapon reads there instead of standing
        // up the screen's edge; a pan is held flat and straight, or its face would cover the view, and
        // the hammer's big head is kept off the aim.
        const bool pan = weapon == "Pan";
        mesh.transform().SetLocalRotation(engine::Euler(pan ? 80.f : 25.f, 0.f, pan ? 0.f : 20.f));
        // The chain tests for the pan first and then the hammer, giving 0.45 for "Pan", 0.4 for
        // "Hammer" and 0.5 for the rest. The hammer shares the common tilt of 25 and 20 degrees
        // and differs only in size.
        mesh.transform().SetLocalScale(Vector3(pan ? 0.45f : weapon == "Hammer" ? 0.4f : 0.5f));
    });
}

void CharacterTemplates::RegisterTemplates()
{
    // Registers a copy under the folder prefix followed by the prefab's own name, so renaming a
    // prefab also changes the path by which it is found.
    auto add = [](const engine::PrefabRef& prefab) {
        // The records resolve templates as mutable Prefab assets.
        engine::Resources::Register(std::string(DataRecordReader::kPrefabFolder) + prefab->name,
                                    std::make_shared<engine::Prefab>(*prefab));
    };
    const std::pair<const char*, GhostStyle> ghosts[] = {{"GhostClassic", GhostStyle::Classic},
                                                         {"GhostPumpkin", GhostStyle::Pumpkin},
                                                         {"GhostReaper", GhostStyle::Reaper}};
    // Each ghost gives two entries, for example "Characters/GhostReaper/FullBody" and
    // "Characters/GhostReaper/Arms".
    for (const auto& [ghost, style] : ghosts) {
        const std::string folder = std::string("Characters/") + ghost;
        add(GhostFullBody(style, folder + "/FullBody"));
        add(GhostArms(style, folder + "/Arms"));
    }
    // Built just like the reaper's "Arms" entry but registered under a second name, so the two can
    // be referred to separately.
    add(GhostArms(GhostStyle::Reaper, "Characters/GhostReaper/PlayerArms"));
    add(HumanFullBody());
    add(HumanArms());
    add(HumanBowArms());
    add(HumanPackArms());
    // These words are passed on unchanged as mesh keys, so a new hat, pet or weapon needs a
    // library mesh of the same name.
    for (const char* hat : {"Beanie", "Cap", "Crown", "Halo", "Tophat", "Viking", "Wizard"}) add(Hat(hat));
    for (const char* pet : {"Dragon", "Kitty", "Owl", "Pup", "Slime"}) add(Pet(pet));
    // "Pan" and "Hammer" are also compared by spelling in WeaponModel. Renaming one here would
    // drop its special pose or size without an error.
    for (const char* weapon : {"Bat", "Bow", "Hammer", "Pan", "Sword"}) add(WeaponModel(weapon));
}

}  // namespace content
