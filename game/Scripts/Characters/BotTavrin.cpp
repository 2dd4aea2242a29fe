/*
 * Runs a bot's decisions, body and play state. Update picks between reacting to a visible opponent
 * and wandering, and both move through the mover, whose start and stop signals come back as Run
 * and Idle. SetData must have put a body on before poses show, since ChangeAnimation does nothing
 * without an animation controller. ResetAllState and StopPlay switch the agent and collider off,
 * and StartPlay switches them on. Delayed and slide callbacks look at the current state when they
 * run, because the bot may have changed in between.
 */
#include "game/Scripts/Characters/BotTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"

using DorskExtension::Common::PoolObjects;

// --- lifecycle ---

void BotTavrin::SetUp()
{
    // Looked up once and kept; later methods test it for null, so a bot without a mover can still
    // change pose but not travel.
    mover = GetComponent<BotMoverTavrin>();
    if (!mover) {
        engine::Log::Error("BotTavrin '" + name() + "': no BotMoverTavrin on its object");
        return;
    }
    mover->OnStopMove.Add(this, &BotTavrin::OnStopMove);
    mover->OnStartMove.Add(this, &BotTavrin::OnStartMove);
}

void BotTavrin::TearDown()
{
    if (!mover) return;
    // Undoes the subscriptions from SetUp, so the mover's signals hold no callback into a bot that
    // has been torn down.
    mover->OnStopMove.RemoveAll(this);
    mover->OnStartMove.RemoveAll(this);
}

void BotTavrin::OnRecyle()
{
    if (mover) mover->CancelKnockBack();
    CharacterTavrin::OnRecyle();
}

void BotTavrin::SetRoster(GameCharactersControllerTavrin* value)
{
    roster = value;
}

// --- the decision step ---

void BotTavrin::Update()
{
    if (!CanActing()) return;
    if (CharacterTavrin* target = NearestOpponent(); target && !target->IsVisible() && !target->IsAlive())
        SetNearestOpponent(nullptr);
    if (CanSeeNearestOpponent()) {
        OnNearesOpponentInRange();
    } else {
        RandomMove();
    }
}

bool BotTavrin::CanSeeNearestOpponent() const
{
    const CharacterTavrin* target = NearestOpponent();
    return target &&
           glm::length(target->transform().position() - transform().position()) < rangeToSeeNearestOpponent;
}

void BotTavrin::RandomMove()
{
    // nextTimeChangeDest starts at 0, so the first call picks a destination at once instead of
    // waiting out a delay.
    if (engine::Time::time() < nextTimeChangeDest) return;
    // The deadline is renewed whether or not the mover finds a mesh point, so a failed search is
    // tried again only after the next delay.
    OnChangeDestination();
    if (mover) mover->MoveToRandomPosition();
}

void BotTavrin::OnChangeDestination()
{
    // With the default 2 to 4 seconds, a call at game time 12 sets a deadline between 14 and 16.
    // Subclasses also call this to hold wandering back after choosing a destination themselves.
    nextTimeChangeDest = static_cast<float>(engine::Time::time()) +
                         engine::Random::Range(minTimeDelayChangeDestination, maxTimeDelayChangeDestination);
}

// --- play ---

void BotTavrin::SetData(std::shared_ptr<CharacterDataTavrin> data)
{
    CharacterTavrin::SetData(data);
    // The old body goes back before the new data is checked, so each error return below leaves the
    // bot without a body. The reference is cleared because a recycled body may be handed to
    // another character.
    if (CharacterFullBodyModelTavrin* previous = currentFullBodyModel.Get()) previous->Recyle();
    currentFullBodyModel = nullptr;
    if (!data || !data->FullBodyPrefab) {
        engine::Log::Error("BotTavrin '" + name() + "': character data without a body");
        return;
    }
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool) {
        engine::Log::Error("BotTavrin '" + name() + "': no object pool for the body");
        return;
    }
    auto* body = pool->SpawnObject<CharacterFullBodyModelTavrin>(data->FullBodyPrefab, &transform());
    if (!body) {
        engine::Log::Error("BotTavrin '" + name() + "': template '" + data->FullBodyPrefab->name +
                           "' has no CharacterFullBodyModelTavrin");
        return;
    }
    // Stored before the setup calls below, so CurrentFullBodyModel already returns the new body
    // while they run.
    currentFullBodyModel = body;
    body->gameObject().SetActive(true);
    body->transform().SetLocalRotation(engine::QuaternionIdentity);
    body->transform().SetLocalPosition(engine::Vector3(0.f));
    GetAnimationController(body);
    GetWeapon(body);
    // Registered after GetAnimationController, which empties the relay and would wipe an earlier
    // registration. OnEndAttackEvent is inherited, so its member pointer has a base class type,
    // and the cast makes the object match; the virtual call still reaches a subclass override.
    if (AnimationEventTriggerTavrin* relay = AnimationEventTrigger())
        relay->RegisterEvent("EndAttack", static_cast<CharacterTavrin*>(this), &BotTavrin::OnEndAttackEvent);
}

void BotTavrin::ResetAllState(engine::Vector3 startPosition)
{
    CharacterTavrin::ResetAllState(startPosition);
    if (mover) {
        mover->CancelKnockBack();
        mover->Active(false);
    }
    if (mainCollider) mainCollider->SetEnabled(false);
    transform().SetPosition(startPosition);
    ChangeAnimation(CharacterAnimState::Idle);
    // Undoes the hiding done by the delayed call in BeKilled; without it a bot that died in the
    // last match would come back unseen.
    if (CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get()) body->gameObject().SetActive(true);
}

void BotTavrin::StartPlay()
{
    SetIsVisible(true);
    if (mover) mover->Active(true);
    if (mainCollider) mainCollider->SetEnabled(true);
    if (attacker) attacker->ResetState();
}

void BotTavrin::StopPlay()
{
    if (mainCollider) mainCollider->SetEnabled(false);
    if (mover) mover->Active(false);
}

void BotTavrin::Win()
{
    // Cleared before the agent is stopped, so the bot no longer counts as active when the Win pose
    // is set.
    isActiving = false;
    StopPlay();
    ChangeAnimation(CharacterAnimState::Win);
}

void BotTavrin::BeKilled(CharacterTavrin* agent)
{
    // A second kill must not restart the Die pose or schedule another hiding.
    if (!IsAlive()) return;
    CharacterTavrin::BeKilled(agent);
    StopPlay();
    ChangeAnimation(CharacterAnimState::Die);
    // The body is fetched again when the delay ends, since SetData may have replaced it. A bot
    // killed at 10 s and revived at 11 s is alive at 13 s, so its body stays.
    DelayedCall(TIME_HIDE_BODY, [this] {
        if (IsAlive()) return;
        if (CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get())
            body->gameObject().SetActive(false);
    });
}

void BotTavrin::OnCatchPlayer()
{
    // Unlike Win, this leaves the collider as it is and turns off only the agent.
    ChangeAnimation(CharacterAnimState::Found);
    if (mover) mover->Active(false);
    isActiving = false;
}

void BotTavrin::KnockBack(CharacterTavrin* agent)
{
    if (!isActiving || isKnockingBack || !agent) return;
    // A blow in the middle of a swing drops the swing: its strike event may never come.
    if (isAttacking) {
        isAttacking = false;
        if (attacker) attacker->ResetState();
    }
    ChangeAnimation(CharacterAnimState::Idle);
    // Set before the slide starts, so another blow during the slide is turned away by the check at
    // the top. The callback clears it and gives the attacker back.
    isKnockingBack = true;
    if (attacker) attacker->Active(false);
    engine::Log::Info("Knock back");
    if (!mover) return;
    mover->KnockBack(agent->transform(), KNOCK_BACK_RANGE, [this] {
        if (attacker) attacker->Active(true);
        isKnockingBack = false;
        engine::Log::Info("end knock back");
    });
}

void BotTavrin::GetStun(CharacterTavrin* agent)
{
    (void)agent;
    LogNotImplemented("GetStun");
}

void BotTavrin::Revive()
{
    CharacterTavrin::Revive();
    StartPlay();
}

void BotTavrin::OnStartMove()
{
    if (CanActing()) ChangeAnimation(CharacterAnimState::Run);
}

void BotTavrin::OnStopMove()
{
    // The check protects other poses: a seeker's swing sends the agent to its own position, and
    // the stop signal that follows would otherwise put Idle over Attack.
    if (CanActing()) ChangeAnimation(CharacterAnimState::Idle);
}

// --- looks ---

void BotTavrin::TurnOnOffScan(bool isVisible)
{
    CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get();
    if (body && body->MainRenderer()) body->MainRenderer()->TurnOnOffScan(isVisible);
}

engine::Transform* BotTavrin::FaceCFT() const
{
    CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get();
    return body ? body->FaceCFT() : nullptr;
}

void BotTavrin::ChangeAnimation(CharacterAnimState state)
{
    // Silently skipped while there is no controller, as before the first SetData.
    if (CharacterAnimationControllerTavrin* controller = MainAnimationController())
        controller->ChangeAnimation(state);
}
