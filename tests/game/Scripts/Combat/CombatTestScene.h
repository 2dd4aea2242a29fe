#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

constexpr int kHiderLayer = LayerConstantsTavrin::HIDER_LAYER;
constexpr int kSeekerLayer = LayerConstantsTavrin::SEEKER_LAYER;
constexpr int kObstacleLayer = LayerConstantsTavrin::OBSTACLE_LAYER;
constexpr int kItemLayer = LayerConstantsTavrin::ITEM_LAYER;

// Something attackable that is not a character (a crate): records every blow it gets.
class TargetDummy : public engine::Behaviour, public IAttackableObjectTavrin {
public:
    struct Blow {
        CharacterTavrin* agent;
        AttackType type;
    };

    int32_t GetID() const override { return GetInstanceID(); }
    bool IsSlowDownWhenAttack() const override { return false; }
    bool CanAttack() const override { return canAttack; }
    void BeAttacked(CharacterTavrin* agent, AttackType type) override
    {
        blows.push_back({agent, type});
        struck().push_back(id);
    }
    void Awake() override { id = GetInstanceID(); }

    // The ids of every dummy struck since the list was last cleared, kept outside the dummies so a
    // blow that reaches a destroyed one still shows.
    static std::vector<int32_t>& struck()
    {
        static std::vector<int32_t> ids;
        return ids;
    }

    bool canAttack = true;
    std::vector<Blow> blows;
    int32_t id = 0;
};

// The smallest real character: dies for real (the base BeKilled) and records who killed it.
class CombatCharacter : public CharacterTavrin {
public:
    void KnockBack(CharacterTavrin* agent) override { (void)agent; }
    void GetStun(CharacterTavrin* agent) override { (void)agent; }
    void BeKilled(CharacterTavrin* agent) override
    {
        killedBy.push_back(agent);
        CharacterTavrin::BeKilled(agent);
    }
    void StartPlay() override { isActiving = true; }

    using CharacterTavrin::GetAnimationController;
    using CharacterTavrin::GetWeapon;
    using CharacterTavrin::SetIsVisible;

    std::vector<CharacterTavrin*> killedBy;
};

// Small real geometry in a headless world: thin walls on the obstacle layer tagged "Wall", capsule
// bodies tagged "Attackable" (2 high, radius 0.5, standing on y = 0), and the object pool.
class CombatTestScene {
public:
    static constexpr double kFixedStep = 0.02;

    CombatTestScene() { host.Create("Pool").AddComponent<DorskExtension::Common::PoolObjects>(); }

    engine::GameObject& Wall(engine::Vector3 center, engine::Vector3 size, std::string name = "Wall")
    {
        engine::GameObject& wall = host.Create(std::move(name));
        wall.transform().SetPosition(center);
        wall.SetLayer(kObstacleLayer);
        wall.SetTag(std::string(TagNamesTavrin::Wall));
        wall.AddComponent<engine::BoxCollider>().SetSize(size);
        return wall;
    }

    // A capsule body with the attackable T on it, feet at `feet`.
    template <class T>
    T& Body(std::string name, engine::Vector3 feet, int layer)
    {
        engine::GameObject& body = host.Create(std::move(name));
        body.transform().SetPosition(feet + engine::Vector3(0.f, 1.f, 0.f));
        body.SetLayer(layer);
        body.SetTag(std::string(TagNamesTavrin::Attackable));
        body.AddComponent<engine::CapsuleCollider>();
        return body.AddComponent<T>();
    }

    TargetDummy& Dummy(std::string name, engine::Vector3 feet, int layer = kHiderLayer)
    {
        return Body<TargetDummy>(std::move(name), feet, layer);
    }

    // Exactly n fixed steps: one per frame of 0.02 s.
    void FixedSteps(int n) { host.Step(n, kFixedStep); }

    DorskExtension::Common::PoolObjects& pool() { return *DorskExtension::Common::PoolObjects::Ins(); }

    HeadlessWorld host;
};

}  // namespace tavrin::test
