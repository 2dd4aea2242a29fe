#include "game/Scripts/Characters/PlayerRotatorTavrin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void PlayerRotatorTavrin::OnChangeRotationInput(engine::Vector2 deltaPosition)
{
    targetAngle.x = engine::Clamp(targetAngle.x - changeSpeed * deltaPosition.y, minXAngle, maxXAngle);
    targetAngle.y += changeSpeed * deltaPosition.x;
}

void PlayerRotatorTavrin::SnapTo(float yaw)
{
    targetAngle = engine::Vector3(0.f, yaw, 0.f);
    if (verticalRotator) verticalRotator->SetLocalRotation(engine::QuaternionIdentity);
    if (horizontalRotator) horizontalRotator->SetRotation(engine::AngleAxis(yaw, engine::Vector3Up));
}

void PlayerRotatorTavrin::Update()
{
    if (!horizontalRotator || !verticalRotator) return;
    const float factor = rotationSpeed * engine::Time::timeScale();
    // Each axis eases on its own and pitch is compared in the rotator's own space: comparing it with
    // the world rotation, and skipping the yaw whenever the pitch is reached, would leave a level aim
    // unable to turn at all (the pitch rotator's world rotation carries the yaw).
    const engine::Quaternion pitch = engine::AngleAxis(targetAngle.x, engine::Vector3Right);
    if (engine::Angle(pitch, verticalRotator->localRotation()) >= thresold)
        verticalRotator->SetLocalRotation(
            engine::LerpUnclamped(verticalRotator->localRotation(), pitch, factor));
    const engine::Quaternion yaw = engine::AngleAxis(targetAngle.y, engine::Vector3Up);
    if (engine::Angle(yaw, horizontalRotator->rotation()) >= thresold)
        horizontalRotator->SetRotation(engine::LerpUnclamped(horizontalRotator->rotation(), yaw, factor));
}
