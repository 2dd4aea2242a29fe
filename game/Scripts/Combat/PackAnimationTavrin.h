#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Characters/PackType.h"

class CharacterTavrin;
class IAttackableObjectTavrin;
class StraightWeaponTavrin;

// One pack of a hider's first-person arms. A swing pushes the pack forward along its local Z by
// `range` (0.15 s), pulls it back slightly past rest (0.3 s) and returns it (0.1 s), in-out sine on
// game time: 0.55 s in all. Its probe is on for the whole swing, and everything the probe reports
// meanwhile is knocked back by the owner. A tap during a swing is ignored.
class PackAnimationTavrin : public engine::Behaviour {
public:
    static constexpr float TIME_FORWARD = 0.15f;
    static constexpr float TIME_PULL_BACK = 0.3f;
    static constexpr float TIME_RETURN = 0.1f;
    static constexpr float PULL_BACK = 0.019f;

    // Remembers the rest position and listens to the probe.
    void Awake() override;
    void OnDestroy() override;

    void SetOwner(CharacterTavrin* newOwner);
    // Starts a swing unless one is under way.
    void PlayAnimation();

    PackType GetPackType() const { return packType; }
    bool IsPlayingAnim() const { return isPlayingAnim; }
    CharacterTavrin* Owner() const;

    // --- template settings ---
    float range = 1.f;
    PackType packType = PackType::Left;
    StraightWeaponTavrin* straightWeapon = nullptr;
    // Spawned where the swing first lands on something (once per swing); may be empty.
    engine::PrefabRef hitEffect;

private:
    void OnInRange(IAttackableObjectTavrin* obj);
    void EndSwing();

    float rootZ = 0.f;
    bool isPlayingAnim = false;
    bool hasLanded = false;
    engine::Ref<CharacterTavrin> owner;
};
