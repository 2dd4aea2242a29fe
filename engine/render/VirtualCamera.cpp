#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

CameraPose VirtualCamera::State() const
{
    CameraPose pose;
    pose.fieldOfView = fieldOfView_;
    const Transform* follow = follow_.Get();
    const Transform* look = lookAt_.Get();
    pose.position = follow ? follow->position() + follow->rotation() * offset_ : transform().position();
    pose.rotation = follow ? follow->rotation() : transform().rotation();
    if (look) {
        const Vector3 toTarget = look->position() - pose.position;
        // Looking at the very point the camera sits on (a first-person anchor followed and looked at)
        // has no direction; the follow rotation stands.
        if (glm::dot(toTarget, toTarget) > 1e-8f) pose.rotation = LookRotation(toTarget, Vector3Up);
    }
    return pose;
}

void VirtualCamera::OnEnable()
{
    auto& system = gameObject().world().Subsystem<RenderSystem>();
    activationSerial_ = system.NextActivationSerial();
    system.Register(*this);
}

void VirtualCamera::OnDisable()
{
    if (auto* system = gameObject().world().FindSubsystem<RenderSystem>()) system->Unregister(*this);
}

}  // namespace engine
