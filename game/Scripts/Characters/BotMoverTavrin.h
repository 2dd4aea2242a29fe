#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/Scripts/Characters/NavMeshAgentControllerTavrin.h"

// A bot's legs: passes destinations to the agent, picks random points to wander to, and reports when
// the agent starts and stops moving.
class BotMoverTavrin : public NavMeshAgentControllerTavrin {
public:
    // Moving means a velocity above this, in units per second.
    static constexpr float MOVING_SPEED = 0.1f;

    // Every frame: raises OnStartMove / OnStopMove when the moving state changes, nothing otherwise.
    void Update() override;

    void SetDestination(engine::Vector3 targetPosition);
    // Own position + a random point of the unit ball x walkRadius, taken to the nearest mesh point
    // within walkRadius. When no mesh point is that close the destination stays as it was.
    void MoveToRandomPosition();
    // The nearest mesh point within walkRadius of position; position itself when there is none.
    engine::Vector3 GetReachablePosition(engine::Vector3 position) const;
    // Sets the agent's speed once the agent reference is set (checked once per frame, from a routine
    // on this object), so it may be called before this component's creation step has run.
    void UpdateMoveSpeed(float speed);

    bool IsMoving() const { return isMoving; }

    // --- template settings ---
    float walkRadius = 10.f;  // units: random wandering and the reachable-point search
    bool drawGizmos = false;  // development drawing; nothing to draw into here

    engine::Signal<> OnStopMove;
    engine::Signal<> OnStartMove;

private:
    engine::Routine SetSpeedWhenReady(float speed);

    bool isMoving = false;
};
