/*
 * Builds the prefabs for bursts, pick-ups and weapon items, and turns an existing level block into
 * something breakable. A prefab pairs a name with a builder that puts components on an empty root;
 * the pick-ups share one builder and differ in component, mesh, trigger radius and scale. Effects
 * come from one settings table and are cached by name, so pick-ups and crates point at the same
 * burst template. RegisterTemplates puts copies of them under the prefab folder, where code that
 * looks templates up by path can find them once it has run.
 */
#include "content/templates/MatchTemplates.h"

#include <map>

#include "content/art/ArtLibrary.h"
#include "content/art/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/Scripts/Combat/BoxTavrin.h"
#include "game/Scripts/Combat/CoinTavrin.h"
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"
#include "game/Scripts/Combat/KeyTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleEffect;

// The bursts, tuned to read at a glance from the first-person view and the overview alike.
const std::map<std::string, ParticleEffect>& Effects()
{
    // RegisterTemplates walks this table, so a new entry is registered without further code. The
    // designated fields have to stay in the order ParticleEffect declares them or the initializer
    // does not compile. All four bursts shrink and fade to alpha 0, so particles do not pop out of
    // view when their lifetime ends.
    static const std::map<std::string, ParticleEffect> effects = {
        {MatchTemplates::kDeathEffect,
         {.count = 40,
          .lifetimeMin = 0.6f,
          .lifetimeMax = 1.1f,
          .speedMin = 1.5f,
          .speedMax = 4.f,
          .spreadAngle = 70.f,
          .radius = 0.4f,
          .gravity = -1.5f,
          .drag = 1.5f,
          .sizeStart = 0.45f,
          .sizeEnd = 0.1f,
          .colorStart = Color(0.85f, 0.9f, 1.f, 0.95f),
          .colorEnd = Color(0.55f, 0.4f, 0.9f, 0.f)}},
        {MatchTemplates::kBoxBreakEffect,
         {.count = 28,
          .lifetimeMin = 0.5f,
          .lifetimeMax = 0.9f,
          .speedMin = 2.5f,
          .speedMax = 5.5f,
          .spreadAngle = 80.f,
          .radius = 0.3f,
          .gravity = 12.f,
          .drag = 0.5f,
          .sizeStart = 0.3f,
          .sizeEnd = 0.15f,
          .colorStart = Color(0.78f, 0.55f, 0.3f, 1.f),
          .colorEnd = Color(0.5f, 0.33f, 0.18f, 0.f)}},
        {MatchTemplates::kPickUpEffect,
         {.count = 22,
          .lifetimeMin = 0.35f,
          .lifetimeMax = 0.6f,
          .speedMin = 1.5f,
          .speedMax = 3.f,
          .spreadAngle = 60.f,
          .radius = 0.2f,
          .gravity = -2.f,
          .drag = 2.f,
          .sizeStart = 0.25f,
          .sizeEnd = 0.02f,
          .colorStart = Color(1.f, 0.92f, 0.35f, 1.f),
          .colorEnd = Color(1.f, 1.f, 0.9f, 0.f)}},
        {MatchTemplates::kPackHitEffect,
         {.count = 14,
          .lifetimeMin = 0.2f,
          .lifetimeMax = 0.35f,
          .speedMin = 3.f,
          .speedMax = 6.f,
          .spreadAngle = 180.f,
          .radius = 0.1f,
          .gravity = 0.f,
          .drag = 4.f,
          .sizeStart = 0.22f,
          .sizeEnd = 0.04f,
          .colorStart = Color(1.f, 1.f, 1.f, 1.f),
          .colorEnd = Color(1.f, 0.6f, 0.2f, 0.f)}},
    };
    return effects;
}

// The new object goes into the parent's own world, directly under the parent's transform.
GameObject& Child(GameObject& parent, const char* name)
{
    return parent.world().CreateGameObject(name, &parent.transform());
}

void AddMesh(GameObject& object, const std::string& mesh, const std::string& material)
{
    object.AddComponent<engine::MeshFilter>(ArtLibrary::Mesh(mesh));
    object.AddComponent<engine::MeshRenderer>(ArtLibrary::Material(material));
}

// A pick-up's trigger, on the item layer, with the look under "Mesh".
template <class Item>
Item& BuildItem(GameObject& root, const std::string& mesh, float radius, float scale)
{
    // Item is any component with a hitEffect field; the caller gets it back for further setup.
    root.SetLayer(LayerConstantsTavrin::ITEM_LAYER);
    auto& trigger = root.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(radius);
    trigger.SetIsTrigger(true);
    GameObject& look = Child(root, "Mesh");
    // Only the child is scaled, so the trigger on the root keeps the radius given: the key's look
    // is drawn at 1.2 while its trigger stays at 0.8.
    look.transform().SetLocalScale(engine::Vector3(scale));
    AddMesh(look, mesh, "Props");
    auto& item = root.AddComponent<Item>();
    item.hitEffect = MatchTemplates::Effect(MatchTemplates::kPickUpEffect);
    return item;
}

}  // namespace

// Builds a burst template on first request and hands out the same one afterwards. An unknown name
// is logged and gives null; that result is not cached, so each further request logs again.
engine::PrefabRef MatchTemplates::Effect(const std::string& name)
{
    static std::map<std::string, engine::PrefabRef> prefabs;
    if (auto it = prefabs.find(name); it != prefabs.end()) return it->second;
    const auto effect = Effects().find(name);
    if (effect == Effects().end()) {
        engine::Log::Error("MatchTemplates: no effect named '" + name + "'");
        return nullptr;
    }
    // Copied so that the builder carries its own settings and does not refer back into the table.
    const ParticleEffect settings = effect->second;
    auto prefab = engine::MakePrefab(name, [settings](GameObject& root) {
        auto& recyclable = root.AddComponent<DorskExtension::Common::RecylableObject>();
        // Back to the pool once the longest-lived particle is gone.
        recyclable.isAutoRecyle = true;
        // The extra 0.1 s lets the last particle finish before the object is recycled: the death
        // burst lives at most 1.1 s and goes back after 1.2 s.
        recyclable.timeAutoRecyle = settings.lifetimeMax + 0.1f;
        root.AddComponent<engine::ParticleEmitter>().effect = settings;
    });
    prefabs[name] = prefab;
    return prefab;
}

engine::PrefabRef MatchTemplates::Coin()
{
    // A function-local static, so the template is built on the first call and shared by later
    // ones.
    static const engine::PrefabRef prefab = engine::MakePrefab(
        kCoin, [](GameObject& root) { BuildItem<CoinTavrin>(root, "Props/Coin", 0.8f, 1.f); });
    return prefab;
}

engine::PrefabRef MatchTemplates::Key()
{
    static const engine::PrefabRef prefab = engine::MakePrefab(
        kKey, [](GameObject& root) { BuildItem<KeyTavrin>(root, "Props/Key", 0.8f, 1.2f); });
    return prefab;
}

// Unlike Coin and Key, each call makes a new template. The weapon name serves twice: "Bat" gives
// the template "Weapons/Bat/Item" and the mesh "Weapons/Bat".
engine::PrefabRef MatchTemplates::WeaponItem(const std::string& weapon)
{
    // The name is captured by value because the builder outlives this call's argument.
    return engine::MakePrefab("Weapons/" + weapon + "/Item", [weapon](GameObject& root) {
        BuildItem<CollectableWeaponTavrin>(root, "Weapons/" + weapon, 0.9f, 1.4f);
    });
}

// Works on a block that already exists in the level and adds no mesh or collider, so the block has
// to bring its own.
void MatchTemplates::MakeBreakable(GameObject& block)
{
    block.SetTag(std::string(TagNamesTavrin::Attackable));
    auto& box = block.AddComponent<BoxTavrin>();
    // Everyone walks round a standing crate and through the gap once it breaks; it is not baked as
    // geometry, since it breaks.
    block.AddComponent<engine::NavMeshObstacle>();
    box.breakEffect = Effect(kBoxBreakEffect);
    box.breakAudio = SoundBank::Get().boxBreak;
}

void MatchTemplates::RegisterTemplates()
{
    auto add = [](const engine::PrefabRef& prefab) {
        if (!prefab) return;
        // A copy of the prefab is registered, so the registered object is distinct from the one
        // that Effect or Coin returns.
        engine::Resources::Register(std::string(DataRecordReader::kPrefabFolder) + prefab->name,
                                    std::make_shared<engine::Prefab>(*prefab));
    };
    for (const auto& [name, settings] : Effects()) add(Effect(name));
    add(Coin());
    add(Key());
    // Weapon items are registered from this fixed list only; a further weapon needs its name added
    // here to be found by path.
    for (const char* weapon : {"Bat", "Bow", "Hammer", "Pan", "Sword"}) add(WeaponItem(weapon));
}

}  // namespace content
