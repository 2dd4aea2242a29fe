/*
 * Carries a fighter through its life on the field: taking hits, dying, swinging and coming back,
 * steered by a few boolean flags. Awake and OnDestroy frame that life and call SetUp and TearDown
 * for derived classes. GetWeapon and GetAnimationController attach a model by subscribing the
 * character to the attacker's range signal and the relay's animation events. A reported target
 * then raises isAttacking, and the "Attack" event lowers it again. Delayed calls carry the
 * instance id, so one kill by id cancels them together.
 */
#include "game/Scripts/Characters/CharacterTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/DOVirtual.h"
#include "game/DorskExtension/Common/ListExtension.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

using DorskExtension::Common::PoolObjects;

// --- the attackable contract ---

void CharacterTavrin::BeAttacked(CharacterTavrin* agent, AttackType type)
{
    // Once BeKilled has cleared the alive flag, a second Kill stops here and does not repeat the
    // death sound and effect. BeKilled has no such check of its own.
    if (!IsVisible() || !IsAlive()) return;
    switch (type) {
        case AttackType::Kill: BeKilled(agent); break;
        case AttackType::KnockBack: KnockBack(agent); break;
        case AttackType::Stun: GetStun(agent); break;
        default:
            engine::Log::Error("CharacterTavrin '" + name() + "': unknown attack type " +
                               std::to_string(static_cast<int32_t>(type)));
    }
}

void CharacterTavrin::BeKilled(CharacterTavrin* agent)
{
    (void)agent;
    // Cleared before the sound and the spawn, so CanAttack and CanActing already answer false if
    // either leads back to this character.
    SetIsAlive(false);
    PlayAudio(dieAudios);
    if (!killedEffect) return;
    if (PoolObjects* pool = PoolObjects::Ins()) {
        pool->SpawnObject(killedEffect, transform().position());
    } else {
        engine::Log::Error("CharacterTavrin '" + name() + "': no object pool for the death effect");
    }
}

// --- lifecycle and play ---

void CharacterTavrin::Awake()
{
    // Looked up before SetUp, so derived set-up code can already use the collider.
    mainCollider = GetComponent<engine::Collider>();
    SetUp();
}

void CharacterTavrin::OnDestroy()
{
    TearDown();
    // The relay and the attacker sit on the model, which may outlive this character.
    if (AnimationEventTriggerTavrin* relay = AnimationEventTrigger()) relay->UnregisterAll(this);
    if (attacker) attacker->OnAttackableObjectInRange.RemoveAll(this);
}

void CharacterTavrin::OnRecyle()
{
    // A recycled object is not destroyed, so a call left pending could otherwise fire in its next
    // life.
    CancelDelayedCalls();
}

void CharacterTavrin::SetData(std::shared_ptr<CharacterDataTavrin> data)
{
    currentData = std::move(data);
}

void CharacterTavrin::Revive()
{
    if (attacker) attacker->ResetState();
    ResetAllState(transform().position());
    StartPlay();
}

void CharacterTavrin::ResetAllState(engine::Vector3 startPosition)
{
    (void)startPosition;
    CancelDelayedCalls();
    nearestOpponent = nullptr;
    isAttacking = false;
    // CanActing stays false after a reset until other code turns this on. isLockedAttack and
    // isVisible are not touched here and keep their values.
    isActiving = false;
    isKnockingBack = false;
    SetIsAlive(true);
}

// --- swings ---

void CharacterTavrin::OnHitAttackableObject(IAttackableObjectTavrin* obj)
{
    // CanActing is false during a swing, so a target reported then is dropped, not queued.
    if (isLockedAttack || !CanActing()) return;
    StartAttack(obj);
}

void CharacterTavrin::StartAttack(IAttackableObjectTavrin* obj)
{
    (void)obj;
    // The swing ends on the model's "Attack" event; a model that cannot raise it would leave the
    // character swinging, unable to act, for good.
    CharacterAnimationControllerTavrin* controller = MainAnimationController();
    if (!controller || !AnimationEventTrigger()) {
        engine::Log::Error("CharacterTavrin '" + name() +
                           "': no animation controller and event relay to swing with");
        return;
    }
    // Raised before the controller plays: if the "Attack" event came during that call, setting the
    // flag afterwards would leave it stuck on.
    isAttacking = true;
    controller->Attack();
}

void CharacterTavrin::OnAttackEvent()
{
    if (attacker) {
        attacker->Attack();
    } else {
        engine::Log::Error("CharacterTavrin '" + name() + "': an attack event without an attacker");
    }
    PlayAudio(attackAudios);
    // Cleared after the strike, so a target reported from inside Attack cannot start a second
    // swing. It also clears when there is no attacker, which keeps the character from staying
    // mid-swing.
    isAttacking = false;
}

// --- models ---

void CharacterTavrin::GetAnimationController(engine::Component* comp)
{
    // A null model is refused before anything is written, so the links to the previous model stay.
    if (!comp) {
        engine::Log::Error("CharacterTavrin '" + name() + "': GetAnimationController of no model");
        return;
    }
    // Stored even when nothing is found, which drops the previous model's controller; StartAttack
    // then refuses to swing.
    SetMainAnimationController(comp->GetComponentInChildren<CharacterAnimationControllerTavrin>());
    AnimationEventTriggerTavrin* relay = comp->GetComponentInChildren<AnimationEventTriggerTavrin>();
    SetAnimationEventTrigger(relay);
    if (!relay) return;
    // Emptying the relay drops the controller's own "EndAttack" speed reset as well, so the model keeps
    // the last attack speed.
    relay->ClearEvents();
    relay->RegisterEvent("Attack", this, &CharacterTavrin::OnAttackEvent);
    relay->RegisterEvent("EndAttack", this, &CharacterTavrin::OnEndAttackEvent);
}

void CharacterTavrin::GetWeapon(engine::Component* comp)
{
    // Unlike GetAnimationController, a null model clears the link here.
    attacker = comp ? comp->GetComponentInChildren<CharacterAttackerTavrin>() : nullptr;
    if (!attacker) return;
    // Without the clearing, taking the same weapon twice would report each target to this
    // character twice.
    attacker->OnAttackableObjectInRange.Clear();
    attacker->OnAttackableObjectInRange.Add(this, &CharacterTavrin::OnHitAttackableObject);
    attacker->SetOwner(this);
}

// --- helpers ---

engine::Tween CharacterTavrin::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale)
{
    return engine::DOVirtual::DelayedCall(delay, std::move(callback), ignoreTimeScale)
        .SetId(static_cast<int64_t>(GetID()))
        .SetTarget(*this);
}

void CharacterTavrin::CancelDelayedCalls()
{
    // The kill goes by id alone, so a tween that derived code tags with GetID() ends here too.
    engine::Tween::Kill(static_cast<int64_t>(GetID()));
}

void CharacterTavrin::LogNotImplemented(std::string_view operation) const
{
    engine::Log::Error("CharacterTavrin '" + name() + "': " + std::string(operation) + " is not implemented");
}

void CharacterTavrin::PlayAudio(const std::vector<engine::AudioClipRef>& clips) const
{
    // Drawn whether or not sound is set up, so the random sequence does not depend on it.
    engine::AudioClipRef clip = DorskExtension::ListExtension::RandomElement(clips);
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}

void CharacterTavrin::SetMainAnimationController(CharacterAnimationControllerTavrin* controller)
{
    mainAnimationController = controller;
}

void CharacterTavrin::SetAnimationEventTrigger(AnimationEventTriggerTavrin* trigger)
{
    animationEventTrigger = trigger;
}
