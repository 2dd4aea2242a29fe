#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Scripts/Characters/CharacterAnimState.h"
#include "game/Scripts/Characters/CharacterTavrin.h"

class BotMoverTavrin;
class CharacterFullBodyModelTavrin;
class GameCharactersControllerTavrin;

// A computer-driven character of either team. Every frame, while it can act, it reacts to its nearest
// opponent when that one is within sight (OnNearesOpponentInRange: the seeker chases, the hider flees)
// and otherwise wanders to random mesh points at random intervals. It moves through its BotMoverTavrin.
//
// Life on the field: pool -> ResetAllState (inactive, agent and collider off) -> StartPlay (visible,
// agent and collider on; active at once or after a blindfold) -> acting -> Win / Lose / BeKilled /
// OnCatchPlayer -> Revive, or back to the pool when the roster rebuilds the match.
class BotTavrin : public CharacterTavrin {
public:
    // Body hidden this many real seconds after death, unless revived meanwhile.
    static constexpr float TIME_HIDE_BODY = 3.f;
    // Units a knock-back slides the bot.
    static constexpr float KNOCK_BACK_RANGE = 10.f;

    // The decision step.
    void Update() override;

    // Hands the previous body back to the pool and puts data.FullBodyPrefab on, taking its animation
    // controller and attacker.
    void SetData(std::shared_ptr<CharacterDataTavrin> data) override;
    // The base reset, any slide ended, agent and collider off, moved to startPosition, Idle, body shown.
    void ResetAllState(engine::Vector3 startPosition) override;
    // Visible, agent and collider on, the attacker reset. Becoming active is the subclass's business.
    void StartPlay() override;
    void Win() override;
    void BeKilled(CharacterTavrin* agent) override;
    // Ignored unless active and not already sliding. A swing in progress is dropped, so the bot never
    // stays unable to act. The attacker is off until the slide ends.
    void KnockBack(CharacterTavrin* agent) override;
    void GetStun(CharacterTavrin* agent) override;
    // The base revive (reset where it stands, StartPlay), then StartPlay once more.
    void Revive() override;

    virtual void OnStopMove();
    virtual void OnStartMove();
    virtual void OnNearesOpponentInRange() {}
    // A new random destination once the wandering delay has passed.
    virtual void RandomMove();
    // The next wandering destination waits a random delay in [min, max] from now.
    virtual void OnChangeDestination();
    // Collider and agent off.
    virtual void StopPlay();
    // This bot caught the player: Found, agent off, inactive. The match points its camera at FaceCFT.
    virtual void OnCatchPlayer();

    // The scan skill's highlight on the body.
    void TurnOnOffScan(bool isVisible);

    BotMoverTavrin* Mover() const { return mover; }
    CharacterFullBodyModelTavrin* CurrentFullBodyModel() const { return currentFullBodyModel.Get(); }
    engine::Transform* FaceCFT() const;
    // A target exists and lies strictly closer than rangeToSeeNearestOpponent (straight line, 3D).
    bool CanSeeNearestOpponent() const;
    float NextTimeChangeDest() const { return nextTimeChangeDest; }

    // The roster that placed this bot; null for a bot placed by hand.
    GameCharactersControllerTavrin* Roster() const { return roster.Get(); }
    void SetRoster(GameCharactersControllerTavrin* value);

    // --- template settings ---
    bool drawGizmos = false;
    engine::Color gizmosColor{1.f};
    float rangeToSeeNearestOpponent = 2.f;      // units; replaced from the level at every reset
    float minTimeDelayChangeDestination = 2.f;  // seconds of game time
    float maxTimeDelayChangeDestination = 4.f;

protected:
    // The creation step: the mover's start/stop callbacks.
    void SetUp() override;
    void TearDown() override;
    // The base's, and a knock-back slide ends too, so the pooled bot comes back at its own speed.
    void OnRecyle() override;

    void ChangeAnimation(CharacterAnimState state);

    float nextTimeChangeDest = 0.f;

private:
    BotMoverTavrin* mover = nullptr;
    engine::Ref<CharacterFullBodyModelTavrin> currentFullBodyModel;
    engine::Ref<GameCharactersControllerTavrin> roster;
};
