/*
 * Turns the agent's measured speed into start and stop signals and passes destinations on to it.
 * Update keeps its last answer in isMoving, so listeners hear only changes. Random wandering goes
 * through SetDestination and so meets the same agent checks, while a speed change waits in a
 * routine until navMeshAgent is set.
 */
#include "game/Scripts/Characters/BotMoverTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {

constexpr int WALKABLE_AREA = 1;

}  // namespace

void BotMoverTavrin::Update()
{
    if (!navMeshAgent) return;
    const bool moving = glm::length(navMeshAgent->velocity()) > MOVING_SPEED;
    // With the 0.1 threshold, a speed rising from 0.05 to 0.3 raises OnStartMove once; staying at
    // 0.3 raises nothing more.
    if (moving == isMoving) return;
    isMoving = moving;
    if (moving) {
        OnStartMove.Invoke();
    } else {
        OnStopMove.Invoke();
    }
}

void BotMoverTavrin::SetDestination(engine::Vector3 targetPosition)
{
    // A request made while the agent is disabled is dropped, not kept for later.
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) navMeshAgent->SetDestination(targetPosition);
}

void BotMoverTavrin::MoveToRandomPosition()
{
    const engine::Vector3 point = transform().position() + engine::Random::insideUnitSphere() * walkRadius;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, walkRadius, WALKABLE_AREA)) SetDestination(hit.position);
}

engine::Vector3 BotMoverTavrin::GetReachablePosition(engine::Vector3 position) const
{
    engine::NavMeshHit hit;
    engine::NavMesh::SamplePosition(position, hit, walkRadius, WALKABLE_AREA);
    return hit.position;
}

void BotMoverTavrin::UpdateMoveSpeed(float speed)
{
    StartCoroutine(SetSpeedWhenReady(speed));
}

engine::Routine BotMoverTavrin::SetSpeedWhenReady(float speed)
{
    while (!navMeshAgent) {
        co_await engine::NextFrame();
        if (!navMeshAgent) navMeshAgent = GetComponent<engine::NavMeshAgent>();
    }
    navMeshAgent->SetSpeed(speed);
}
