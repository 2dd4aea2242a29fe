/*
 * Adds the seeker's rules to the BotTavrin decision step. StartPlay leaves isActiving to a delayed
 * call; after that the base Update either wanders or calls OnNearesOpponentInRange, which steers
 * at the target. A swing passes through StartAttack, OnAttackEvent and OnEndAttackEvent, ending
 * with a new random destination.
 */
#include "game/Scripts/Characters/BotSeekerTavrin.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/LevelData.h"

void BotSeekerTavrin::GetWeapon(engine::Component* comp)
{
    BotTavrin::GetWeapon(comp);
    if (attacker)
        attacker->SetLayer({LayerConstantsTavrin::OBSTACLE_LAYER, LayerConstantsTavrin::HIDER_LAYER,
                            LayerConstantsTavrin::ITEM_LAYER});
}

void BotSeekerTavrin::ResetAllState(engine::Vector3 startPosition)
{
    BotTavrin::ResetAllState(startPosition);
    if (const LevelData* level = GamePlayControllerTavrin::PlayedLevelData())
        rangeToSeeNearestOpponent = level->HiderRange;
}

void BotSeekerTavrin::StartPlay()
{
    BotTavrin::StartPlay();
    // Must follow the base call, which resets the attacker; the delayed call turns it on again.
    if (attacker) attacker->Active(false);
    ChangeAnimation(CharacterAnimState::BlindFold);
    DelayedCall(static_cast<float>(ConstantsTavrin::TIME_BLIND_FOLD), [this] {
        if (attacker) attacker->Active(true);
        isActiving = true;
    });
}

void BotSeekerTavrin::OnNearesOpponentInRange()
{
    // Postpones the wandering deadline on each frame of the chase, so a bot that loses sight keeps
    // heading for the last seen position until the delay runs out.
    OnChangeDestination();
    if (const CharacterTavrin* target = NearestOpponent(); target && Mover())
        Mover()->SetDestination(target->transform().position());
}

void BotSeekerTavrin::StartAttack(IAttackableObjectTavrin* obj)
{
    BotTavrin::StartAttack(obj);
    // Its own position as destination ends the chase for the swing. The flag is read after the
    // base call, which decides whether a swing began.
    if (isAttacking && Mover()) Mover()->SetDestination(transform().position());
}

void BotSeekerTavrin::OnAttackEvent()
{
    if (!IsAlive()) return;
    BotTavrin::OnAttackEvent();
    SetNearestOpponent(nullptr);
}

void BotSeekerTavrin::OnEndAttackEvent()
{
    if (!CanActing()) return;
    OnChangeDestination();
    if (Mover()) Mover()->MoveToRandomPosition();
}

void BotSeekerTavrin::BeKilled(CharacterTavrin* agent)
{
    // Repeats the base's check because a second kill would otherwise still reach the roster
    // removal below.
    if (!IsAlive()) return;
    BotTavrin::BeKilled(agent);
    if (agent)
        if (GameCharactersControllerTavrin* team = Roster()) team->RemoveCharacter(this, Team::Seeker);
}

void BotSeekerTavrin::Lose()
{
    isActiving = false;
    // The null agent is what skips the roster removal in BeKilled.
    BeKilled(nullptr);
}
