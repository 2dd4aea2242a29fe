#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

// Drives the navigation agent on its own object: switching it on and off, stopping, and the knock-back
// slide. Bots move through it (BotMoverTavrin), and so does the player's mover.
class NavMeshAgentControllerTavrin : public engine::Behaviour {
public:
    // Slide speed and the real-time length of a knock-back.
    static constexpr float KNOCK_BACK_SPEED = 1000.f;
    static constexpr float KNOCK_BACK_TIME = 2.f;

    // Takes the agent on this object.
    void Awake() override;
    void OnDestroy() override;

    // Enables or disables the agent.
    void Active(bool isActive);
    // The destination becomes the agent's own position.
    void StopMove();
    // Slides away from `agent` over `range` units: towards own position + away x range, or, when a
    // navigation-mesh ray is blocked on the way, to the blocking point moved 1 unit back towards the
    // start. The agent runs at KNOCK_BACK_SPEED without turning; KNOCK_BACK_TIME seconds of real time
    // later its speed and angular speed come back, "Prev speed: <speed>" is logged and finish runs.
    void KnockBack(const engine::Transform& agent, float range, std::function<void()> finish);
    // Ends a slide in progress at once, without its finish: speeds restored, the pending end dropped.
    // Resets and recycling call it so a slide never outlives the character's life on the field.
    void CancelKnockBack();
    bool IsKnockingBack() const { return isSliding; }

    engine::NavMeshAgent* NavMeshAgent() const { return navMeshAgent; }

protected:
    engine::NavMeshAgent* navMeshAgent = nullptr;

private:
    void EndKnockBack();

    bool isSliding = false;
    float prevSpeed = 0.f;
    float prevAngularSpeed = 0.f;
};
