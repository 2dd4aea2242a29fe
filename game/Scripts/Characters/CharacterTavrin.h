#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/DorskExtension/Common/PooledRef.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"

namespace engine {
class Collider;
}
class AnimationEventTriggerTavrin;
class CharacterAnimationControllerTavrin;
class CharacterAttackerTavrin;
class CharacterDataTavrin;

// Every body on the field: the player and the bots of both teams. A pooled scene object with a life
// flag, an action flag, a swing and a knock-back in progress, visibility, an assigned opponent, and
// the animation controller, event relay and attacker of its current model.
//
// A swing: the attacker reports a target in range -> StartAttack (isAttacking, the controller plays an
// attack) -> the model's "Attack" event -> OnAttackEvent (the attacker strikes, isAttacking clears)
// -> "EndAttack" -> OnEndAttackEvent.
//
// Delayed calls of a character (DelayedCall) carry its id and die with its reset and its recycling.
class CharacterTavrin : public DorskExtension::Common::RecylableObject, public IAttackableObjectTavrin {
public:
    // --- the attackable contract ---
    // The component's instance id.
    int32_t GetID() const override { return GetInstanceID(); }
    bool IsSlowDownWhenAttack() const override { return IsLastCharacterInTeam(); }
    bool CanAttack() const override { return IsVisible() && IsAlive(); }
    // Ignored while invisible or dead; otherwise Kill -> BeKilled, KnockBack -> KnockBack,
    // Stun -> GetStun.
    void BeAttacked(CharacterTavrin* agent, AttackType type) override;

    // --- lifecycle and play ---
    // The creation step, the base's alone: looks up mainCollider on this object, then SetUp.
    void Awake() final;
    // The base's alone: TearDown, then the character leaves its model's relay and attacker.
    void OnDestroy() final;
    // Before the pool takes the character back: cancels the delayed calls.
    void OnRecyle() override;

    virtual void SetData(std::shared_ptr<CharacterDataTavrin> data);
    // Resets the attacker (when there is one), then ResetAllState(current position), then StartPlay().
    virtual void Revive();
    virtual void StartPlay() {}
    // No opponent, no swing, no knock-back, not acting, alive, no delayed call pending. The base
    // ignores the position; derived classes move there.
    virtual void ResetAllState(engine::Vector3 startPosition);
    virtual void Win() { isActiving = false; }
    virtual void Lose() { isActiving = false; }
    virtual void KnockBack(CharacterTavrin* agent) = 0;
    virtual void GetStun(CharacterTavrin* agent) = 0;
    // Dead: a random clip of dieAudios plays and killedEffect is spawned through the pool here.
    virtual void BeKilled(CharacterTavrin* agent);

    void SetCreateIndex(int index) { createIndex = index; }
    void SetNearestOpponent(CharacterTavrin* opponent) { nearestOpponent = opponent; }

    // --- properties ---
    const std::shared_ptr<CharacterDataTavrin>& CurrentData() const { return currentData; }
    // Null once the opponent is destroyed or handed back to the pool (a later life is not it).
    CharacterTavrin* NearestOpponent() const { return nearestOpponent.Get(); }
    CharacterAnimationControllerTavrin* MainAnimationController() const
    {
        return mainAnimationController.Get();
    }
    AnimationEventTriggerTavrin* AnimationEventTrigger() const { return animationEventTrigger.Get(); }
    int CreateIndex() const { return createIndex; }
    bool IsLastCharacterInTeam() const { return isLastCharacterInTeam; }
    void SetIsLastCharacterInTeam(bool value) { isLastCharacterInTeam = value; }
    bool IsVisible() const { return isVisible; }
    bool IsAlive() const { return isAlive; }
    bool CanActing() const { return isActiving && isAlive && !isAttacking && !isKnockingBack; }

    // --- template settings ---
    engine::PrefabRef killedEffect;  // a RecylableObject template
    std::vector<engine::AudioClipRef> dieAudios;
    std::vector<engine::AudioClipRef> attackAudios;

    // --- state, read and written by the derived characters and the match ---
    engine::Collider* mainCollider = nullptr;
    // On the model, which may be handed back to the pool or destroyed before this character.
    engine::Ref<CharacterAttackerTavrin> attacker;
    bool isActiving = false;
    bool isKnockingBack = false;
    bool isAttacking = false;
    bool isLockedAttack = false;

protected:
    // Derived characters' creation and last work. Empty in the base.
    virtual void SetUp() {}
    virtual void TearDown() {}
    // The swing starts: isAttacking, and the animation controller plays an attack.
    virtual void StartAttack(IAttackableObjectTavrin* obj);
    // The hit moment: the attacker strikes, a random clip of attackAudios plays, isAttacking clears.
    virtual void OnAttackEvent();
    virtual void OnEndAttackEvent() {}
    // Takes the attacker of a new model (comp or its children): its in-range callback becomes this
    // character's alone, and it learns its owner. Without one, attacker stays null.
    virtual void GetWeapon(engine::Component* comp);
    // Takes the animation controller and relay of a new model (comp or its children), empties the
    // relay and registers "Attack" and "EndAttack" to this character.
    void GetAnimationController(engine::Component* comp);
    // The attacker found a target: a swing starts unless attacks are locked or the character cannot act.
    void OnHitAttackableObject(IAttackableObjectTavrin* obj);

    void SetIsVisible(bool value) { isVisible = value; }
    void SetMainAnimationController(CharacterAnimationControllerTavrin* controller);
    void SetAnimationEventTrigger(AnimationEventTriggerTavrin* trigger);

    // A call after `delay` seconds (real time unless ignoreTimeScale is false), cancelled by
    // ResetAllState, Recyle, CancelDelayedCalls and the character's destruction.
    engine::Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    void CancelDelayedCalls();

    // The error line of an operation this character does not support; the operation then does nothing.
    void LogNotImplemented(std::string_view operation) const;

private:
    void SetIsAlive(bool value) { isAlive = value; }
    void PlayAudio(const std::vector<engine::AudioClipRef>& clips) const;

    std::shared_ptr<CharacterDataTavrin> currentData;
    DorskExtension::Common::PooledRef<CharacterTavrin> nearestOpponent;
    engine::Ref<CharacterAnimationControllerTavrin> mainAnimationController;
    engine::Ref<AnimationEventTriggerTavrin> animationEventTrigger;
    int createIndex = 0;
    bool isLastCharacterInTeam = false;
    bool isVisible = true;
    bool isAlive = true;
};
