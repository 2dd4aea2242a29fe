/*
 * Moves the camera on this object to the live virtual camera's pose once per LateUpdate, by a cut
 * or an eased blend. A change of live camera records the present pose and restarts the clock;
 * later frames mix from that pose towards the target.
 */
#include "engine/render/CameraBlender.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void CameraBlender::SetDefaultBlendTime(float seconds)
{
    blendTime_ = std::max(seconds, 0.f);
}

float CameraBlender::blendProgress() const
{
    // Blend time is read live: raising it from 0.6 to 1.2 at 0.3 s drops progress from 0.5 to
    // 0.25.
    if (!blending_ || blendTime_ <= 0.f) return 1.f;
    return Clamp01(elapsed_ / blendTime_);
}

CameraPose CameraBlender::CurrentPose() const
{
    CameraPose pose;
    pose.position = transform().position();
    pose.rotation = transform().rotation();
    if (const Camera* camera = GetComponent<Camera>()) pose.fieldOfView = camera->fieldOfView();
    return pose;
}

void CameraBlender::Apply(const CameraPose& pose)
{
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(pose.fieldOfView);
}

void CameraBlender::LateUpdate()
{
    VirtualCamera* live = nullptr;
    if (auto* system = gameObject().world().FindSubsystem<RenderSystem>()) live = system->LiveVirtualCamera();
    if (live != active_.Get()) {
        // A blend starts from wherever the camera is now, which also covers a switch in mid-blend.
        const bool cut = !active_ || blendTime_ <= 0.f || !live;
        active_ = live;
        blending_ = !cut;
        elapsed_ = 0.f;
        // Time starts counting on the next LateUpdate, so a blend leaves the camera unmoved this
        // frame.
        from_ = CurrentPose();
        if (cut && live) Apply(live->State());
        return;
    }
    // With no live virtual camera the camera stays where it is.
    if (!live) {
        blending_ = false;
        return;
    }
    // Read afresh each frame, so a blend follows a moving target.
    const CameraPose target = live->State();
    if (!blending_) {
        Apply(target);
        return;
    }
    elapsed_ += Time::deltaTime();
    // Leaving here also keeps the division below away from a zero blend time.
    if (elapsed_ >= blendTime_) {
        blending_ = false;
        Apply(target);
        return;
    }
    const float t = elapsed_ / blendTime_;
    // Smoothstep: t 0.25 gives 0.156, t 0.5 gives 0.5, and the speed is zero at both ends.
    const float eased = t * t * (3.f - 2.f * t);
    CameraPose pose;
    pose.position = glm::mix(from_.position, target.position, eased);
    pose.rotation = glm::slerp(from_.rotation, target.rotation, eased);
    pose.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * eased;
    Apply(pose);
}

}  // namespace engine
