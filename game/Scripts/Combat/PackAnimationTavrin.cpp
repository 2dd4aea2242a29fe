/*
 * Plays a pack's swing as three chained tweens of local Z and turns the probe's reports into
 * knock-back blows. Awake subscribes to the probe, PlayAnimation switches it on and EndSwing
 * switches it off. In between, isPlayingAnim blocks a second swing and lets reports through, while
 * hasLanded limits the effect to the first of them.
 */
#include "game/Scripts/Combat/PackAnimationTavrin.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Combat/StraightWeaponTavrin.h"

void PackAnimationTavrin::Awake()
{
    // Read once, before any swing, because every later target is computed from it; reading it in
    // mid-swing would make the pack drift.
    rootZ = transform().localPosition().z;
    if (!straightWeapon) {
        engine::Log::Error("PackAnimationTavrin '" + name() + "': no probe");
        return;
    }
    straightWeapon->OnAttackableObjectInRange.Add(this, &PackAnimationTavrin::OnInRange);
}

void PackAnimationTavrin::OnDestroy()
{
    if (straightWeapon) straightWeapon->OnAttackableObjectInRange.RemoveAll(this);
}

void PackAnimationTavrin::SetOwner(CharacterTavrin* newOwner)
{
    owner = newOwner;
}

CharacterTavrin* PackAnimationTavrin::Owner() const
{
    return owner.Get();
}

void PackAnimationTavrin::PlayAnimation()
{
    if (isPlayingAnim) return;
    isPlayingAnim = true;
    hasLanded = false;
    engine::Transform& pack = transform();
    engine::Vector3 rest = pack.localPosition();
    // Just z is put back, so the x and y the pack has at this moment are kept.
    rest.z = rootZ;
    pack.SetLocalPosition(rest);
    if (straightWeapon) straightWeapon->Active(true);
    // Chained by completion, as one continuous push, pull and settle.
    engine::DOLocalMoveZ(pack, rootZ + range, TIME_FORWARD)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this] {
            // With rootZ 0.5 and range 1, z runs from 0.5 to 1.5, back to 0.481 and then to 0.5.
            engine::DOLocalMoveZ(transform(), rootZ - PULL_BACK, TIME_PULL_BACK)
                .SetEase(engine::Ease::InOutSine)
                .OnComplete([this] {
                    engine::DOLocalMoveZ(transform(), rootZ, TIME_RETURN)
                        .SetEase(engine::Ease::InOutSine)
                        .OnComplete([this] { EndSwing(); });
                });
        });
}

void PackAnimationTavrin::EndSwing()
{
    if (straightWeapon) straightWeapon->Active(false);
    isPlayingAnim = false;
}

void PackAnimationTavrin::OnInRange(IAttackableObjectTavrin* obj)
{
    if (!isPlayingAnim || !obj) return;
    if (!hasLanded) {
        hasLanded = true;
        if (auto* pool = DorskExtension::Common::PoolObjects::Ins(); pool && hitEffect)
            pool->SpawnObject(hitEffect, transform().position());
    }
    // Not limited to one blow per swing: an object reported again is struck again.
    obj->BeAttacked(owner.Get(), AttackType::KnockBack);
}
