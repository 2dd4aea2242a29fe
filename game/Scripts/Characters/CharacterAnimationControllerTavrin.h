#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Characters/CharacterAnimState.h"

namespace engine {
class Animator;
}
class AnimationEventTriggerTavrin;

// Drives a model's animator for its character: the state parameter, the attack swings and their
// playback speed. Sits on the animator's object, next to the event relay; both are looked up when the
// component is created, so they are added before it.
class CharacterAnimationControllerTavrin : public engine::Behaviour {
public:
    // Looks up the animator and the relay, and registers the "EndAttack" speed reset on the relay.
    void Awake() override;
    void OnDestroy() override;

    // Playback speed of the next swings (the player: 1 + 0.05 x attack-speed level; bots keep 1).
    void SetAttackSpeed(float speed) { attackSpeed = speed; }
    // Writes the state: "StateType" = state, then fires "OnChangeState".
    void ChangeAnimation(CharacterAnimState state);
    // A swing: the animator runs at the attack speed, "AttackType" gets a uniformly random clip index
    // in 0 .. totalAttackCount - 1, then the state becomes Attack.
    void Attack();

    CharacterAnimState CurrentState() const { return currentState; }
    float AttackSpeed() const { return attackSpeed; }
    engine::Animator* GetAnimator() const { return animator; }
    AnimationEventTriggerTavrin* EventTrigger() const { return eventTrigger.Get(); }

    // Template setting: how many attack clips the animator offers.
    int totalAttackCount = 3;

private:
    void OnEndAttack();

    engine::Animator* animator = nullptr;
    engine::Ref<AnimationEventTriggerTavrin> eventTrigger;  // may be destroyed on its own
    CharacterAnimState currentState = CharacterAnimState::Idle;
    int32_t stateKeyHash = 0;
    int32_t attackTypeKeyHash = 0;
    int32_t onChangeStateKeyHas = 0;
    float attackSpeed = 1.f;
};
