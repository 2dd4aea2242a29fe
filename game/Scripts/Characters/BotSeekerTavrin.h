#pragma once

#include "game/Scripts/Characters/BotTavrin.h"

// The ghost bot of the seeker team. Blindfolded for TIME_BLIND_FOLD real seconds at the start of play,
// then it wanders until its nearest hider is within sight, chases it, and swings when its attacker
// reports a target in reach: the strike lands on the body's "Attack" event, and on "EndAttack" the bot
// heads for a random point again.
class BotSeekerTavrin : public BotTavrin {
public:
    // The base attacker wiring; the attacker then aims at obstacles, hiders and items (walls stop it).
    void GetWeapon(engine::Component* comp) override;
    // The bot's reset; the sight range becomes the current level's HiderRange.
    void ResetAllState(engine::Vector3 startPosition) override;
    // The bot's start, then the blindfold: attacker off, BlindFold, and TIME_BLIND_FOLD seconds of real
    // time later attacker on and active. A reset or recycling in between cancels the wake-up.
    void StartPlay() override;
    // Chases: the destination becomes the target's current position, every frame while in sight.
    void OnNearesOpponentInRange() override;
    // The bot's death; it leaves its roster's seekers only when someone killed it.
    void BeKilled(CharacterTavrin* agent) override;
    // Inactive, and dead with no agent: its team lost, so it stays listed.
    void Lose() override;

    float RangeFollowPlayer() const { return rangeToSeeNearestOpponent; }

protected:
    // Swings where it stands.
    void StartAttack(IAttackableObjectTavrin* obj) override;
    // While alive: the strike, then the target is forgotten.
    void OnAttackEvent() override;
    // Able to act again: off to a random point.
    void OnEndAttackEvent() override;
};
