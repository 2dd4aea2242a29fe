/*
 * Wraps the navigation agent of its object and performs a knock-back by sending the agent to a
 * point away from the hitter at a raised speed for a fixed time. KnockBack saves the normal speeds
 * and schedules the end, and EndKnockBack restores them, whether the time ran out or
 * CancelKnockBack cut the slide short. The delayed end carries the instance id so that it can be
 * killed.
 */
#include "game/Scripts/Characters/NavMeshAgentControllerTavrin.h"

#include <cstdint>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Tween.h"

namespace {

std::string DefaultNumber(float value)
{
    std::ostringstream text;
    // Keeps the decimal sign a dot and leaves out digit grouping whatever the global locale is, so
    // 1000 prints as 1000 and 3.5 as 3.5.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

}  // namespace

void NavMeshAgentControllerTavrin::Awake()
{
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
}

void NavMeshAgentControllerTavrin::OnDestroy()
{
    engine::Tween::Kill(static_cast<int64_t>(GetInstanceID()));
}

void NavMeshAgentControllerTavrin::Active(bool isActive)
{
    if (navMeshAgent) navMeshAgent->SetEnabled(isActive);
}

void NavMeshAgentControllerTavrin::StopMove()
{
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled())
        navMeshAgent->SetDestination(transform().position());
}

void NavMeshAgentControllerTavrin::KnockBack(const engine::Transform& agent, float range,
                                             std::function<void()> finish)
{
    // Nothing is scheduled on this path, so finish does not run.
    if (!navMeshAgent) {
        engine::Log::Error("NavMeshAgentControllerTavrin on '" + gameObject().name() +
                           "': no agent to knock back");
        return;
    }
    const engine::Vector3 from = transform().position();
    engine::Vector3 direction = from - agent.position();
    const float length = glm::length(direction);
    // Two objects on the same spot give no direction, and dividing by that length would produce
    // invalid numbers. The zero vector makes the target the own position, while the slide time
    // still runs.
    direction = length > 0.00001f ? direction / length : engine::Vector3(0.f);
    engine::Vector3 target = from + direction * range;
    engine::NavMeshHit hit;
    if (engine::NavMesh::Raycast(from, target, hit, engine::NavMesh::AllAreas)) {
        engine::Vector3 back = from - hit.position;
        const float backLength = glm::length(back);
        // Starting at x = 0 and pushed towards x = 5, a block at x = 3 gives a back direction of
        // -1 and a target of x = 2.
        target = hit.position + (backLength > 0.00001f ? back / backLength : engine::Vector3(0.f));
    }
    if (navMeshAgent->isActiveAndEnabled()) navMeshAgent->SetDestination(target);
    // A second slide keeps the speeds remembered by the first, so the end restores the real ones.
    if (!isSliding) {
        prevSpeed = navMeshAgent->speed();
        prevAngularSpeed = navMeshAgent->angularSpeed();
    }
    isSliding = true;
    navMeshAgent->SetSpeed(KNOCK_BACK_SPEED);
    navMeshAgent->SetAngularSpeed(0.f);
    engine::DOVirtual::DelayedCall(
        KNOCK_BACK_TIME,
        [this, finish = std::move(finish)] {
            // Speeds come back before finish runs, so a knock-back started from finish saves the
            // real speeds and not the slide's.
            EndKnockBack();
            engine::Log::Info("Prev speed: " + DefaultNumber(prevSpeed));
            if (finish) finish();
        },
        true)
        .SetId(static_cast<int64_t>(GetInstanceID()))
        .SetTarget(*this);
}

void NavMeshAgentControllerTavrin::CancelKnockBack()
{
    // Dropped before the speeds are restored, so the delayed end and its finish cannot follow
    // later.
    engine::Tween::Kill(static_cast<int64_t>(GetInstanceID()));
    if (isSliding) EndKnockBack();
}

void NavMeshAgentControllerTavrin::EndKnockBack()
{
    isSliding = false;
    if (!navMeshAgent) return;
    navMeshAgent->SetSpeed(prevSpeed);
    navMeshAgent->SetAngularSpeed(prevAngularSpeed);
}
