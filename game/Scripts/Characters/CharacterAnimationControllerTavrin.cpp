/*
 * Turns a character's requests into animator parameters. Awake finds the animator and hashes the
 * parameter names, which the later calls reuse. Attack sets up speed and clip and then goes
 * through ChangeAnimation, where poses are written.
 */
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationKey.h"

void CharacterAnimationControllerTavrin::Awake()
{
    animator = GetComponent<engine::Animator>();
    eventTrigger = GetComponent<AnimationEventTriggerTavrin>();
    stateKeyHash = engine::Animator::StringToHash(CharacterAnimationKey::StateType);
    attackTypeKeyHash = engine::Animator::StringToHash(CharacterAnimationKey::AttackType);
    onChangeStateKeyHas = engine::Animator::StringToHash(CharacterAnimationKey::OnChangeState);
    attackSpeed = 1.f;
    if (!animator) engine::Log::Error("CharacterAnimationControllerTavrin on '" + name() + "': no animator");
    // The owning character's GetAnimationController empties the relay, this reset included: from then
    // on the model keeps the last attack speed.
    if (eventTrigger)
        eventTrigger->RegisterEvent("EndAttack", this, &CharacterAnimationControllerTavrin::OnEndAttack);
}

void CharacterAnimationControllerTavrin::OnDestroy()
{
    if (eventTrigger) eventTrigger->UnregisterAll(this);
}

void CharacterAnimationControllerTavrin::ChangeAnimation(CharacterAnimState state)
{
    // Recorded even without an animator, so CurrentState reports the last request.
    currentState = state;
    if (!animator) return;
    animator->SetInteger(stateKeyHash, static_cast<int>(state));
    // Fired after the integer so the transition reads the new state. It also marks a repeated
    // state, such as two swings in a row, as a new request.
    animator->SetTrigger(onChangeStateKeyHas);
}

void CharacterAnimationControllerTavrin::Attack()
{
    if (animator) {
        animator->SetSpeed(attackSpeed);
        // The upper bound is excluded: a count of 3 gives 0, 1 or 2. The clip must be chosen
        // before ChangeAnimation fires the trigger.
        animator->SetInteger(attackTypeKeyHash, engine::Random::Range(0, totalAttackCount));
    }
    ChangeAnimation(CharacterAnimState::Attack);
}

void CharacterAnimationControllerTavrin::OnEndAttack()
{
    if (animator) animator->SetSpeed(1.f);
}
