/*
 * Assembles the player directly in a world instead of from a prefab: root with collider and agent,
 * then the head, arm and body holders, then the components that are pointed at them. The three
 * looks are records made on the spot, whose models are looked up by path among the registered
 * templates, so registration has to come before BuildPlayer. Effects and sounds come from the
 * shared template and sound tables, and the pet is instantiated last and linked to the player.
 */
#include "content/templates/PlayerTemplate.h"

#include <string>

#include "content/art/ArtMeshes.h"
#include "content/art/SoundBank.h"
#include "content/templates/BotTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/Scripts/Characters/PetTavrin.h"
#include "game/Scripts/Characters/PlayerMoverTavrin.h"
#include "game/Scripts/Characters/PlayerRotatorTavrin.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

namespace content {

namespace {

// Gives null for a path that is not registered, so a look built too early silently ends up without
// its model.
engine::PrefabRef Template(const std::string& name)
{
    const std::string path = std::string(DataRecordReader::kPrefabFolder) + name;
    return engine::Resources::Exists(path) ? engine::Resources::Load<engine::Prefab>(path) : nullptr;
}

// Each call makes a fresh record. The three looks share the full body and differ in name, arms and
// the pack flag.
std::shared_ptr<CharacterDataTavrin> HumanLook(const char* name, const char* arms, bool pack)
{
    auto data = std::make_shared<CharacterDataTavrin>();
    data->DisplayName = name;
    data->IsHuman = true;
    data->IsPack = pack;
    data->FullBodyPrefab = Template("Characters/Human/FullBody");
    data->ArmPrefab = Template(arms);
    return data;
}

}  // namespace

PlayerTavrin& BuildPlayer(engine::World& world, const std::shared_ptr<ListWeaponDataTavrin>& weapons)
{
    engine::GameObject& root = world.CreateGameObject("Player");
    root.SetLayer(LayerConstantsTavrin::HIDER_LAYER);
    root.SetTag(std::string(TagNamesTavrin::Attackable));
    auto& collider = root.AddComponent<engine::CapsuleCollider>();
    collider.SetRadius(0.4f);
    collider.SetHeight(ArtMeshes::kHumanHeight);
    // Half the height up, the capsule's lower end sits at the root's origin, which is therefore at
    // the feet.
    collider.SetCenter({0.f, ArtMeshes::kHumanHeight / 2.f, 0.f});
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(0.4f);
    agent.SetHeight(ArtMeshes::kHumanHeight);
    // The rotator below turns the root for the yaw; an agent that also steered the rotation would
    // work against it.
    agent.SetUpdateRotation(false);
    // The agent starts switched off, so it has to be enabled before it can drive the player.
    agent.SetEnabled(false);

    engine::GameObject& head = world.CreateGameObject("Head", &root.transform());
    head.transform().SetLocalPosition({0.f, ArtMeshes::kHumanEyeHeight, 0.f});
    engine::GameObject& arms = world.CreateGameObject("ArmParent", &head.transform());
    // Cancels the head's offset: eye height up, then eye height down, puts the arms' origin back
    // at the feet while the head is level. When the head pitches, the arms swing about the eyes.
    arms.transform().SetLocalPosition({0.f, -ArtMeshes::kHumanEyeHeight, 0.f});
    engine::GameObject& body = world.CreateGameObject("FullBodyParent", &root.transform());

    auto& mover = root.AddComponent<PlayerMoverTavrin>();
    mover.mainBody = &root.transform();
    auto& rotator = root.AddComponent<PlayerRotatorTavrin>();
    rotator.horizontalRotator = &root.transform();
    rotator.verticalRotator = &head.transform();

    auto& player = root.AddComponent<PlayerTavrin>();
    player.armParent = &arms;
    player.fullBodyParent = &body;
    player.meleeWeaponHumanModelData = HumanLook("Melee", "Characters/Human/Arms", false);
    player.rangedWeaponHumanModelData = HumanLook("Ranged", "Characters/Human/BowArms", false);
    player.packHumanModelData = HumanLook("Packs", "Characters/Human/PackArms", true);
    // Takes the first entry that is not melee and skips null ones. With no list, or only melee
    // weapons in it, rangedWeaponData is left as it was.
    if (weapons)
        for (const auto& weapon : weapons->listWeapon)
            if (weapon && !weapon->IsMeele && !player.rangedWeaponData) player.rangedWeaponData = weapon;
    player.killedEffect = MatchTemplates::Effect(MatchTemplates::kDeathEffect);
    player.dieAudios = SoundBank::Get().deaths;
    player.attackAudios = SoundBank::Get().hits;

    // Pet() has to return a template, since it is dereferenced here. The pet gets no parent, so it
    // does not inherit the player's movement.
    engine::GameObject& pet = world.Instantiate(*BotTemplates::Pet());
    pet.SetName("PlayerPet");
    player.pet = pet.GetComponent<PetTavrin>();
    return player;
}

}  // namespace content
