#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Put on the main camera: every LateUpdate it places the camera at the live virtual camera's pose.
// When the live virtual camera changes, the camera eases (smoothly in and out) from where it stood to
// the new one's moving pose over defaultBlendTime seconds of game time, so a blend stands still while
// the time scale is 0. The first live camera is taken at once; so is any change while the blend time
// is 0. Switching away and back within one frame changes nothing.
class CameraBlender final : public Behaviour {
public:
    static constexpr float kDefaultBlendTime = 0.6f;

    // Seconds of game time; negative values are stored as 0.
    float defaultBlendTime() const { return blendTime_; }
    void SetDefaultBlendTime(float seconds);

    bool IsBlending() const { return blending_; }
    // 0..1 through the current blend; 1 when not blending.
    float blendProgress() const;
    VirtualCamera* activeVirtualCamera() const { return active_.Get(); }

    void LateUpdate() override;

private:
    void Apply(const CameraPose& pose);
    CameraPose CurrentPose() const;

    float blendTime_ = kDefaultBlendTime;
    Ref<VirtualCamera> active_;
    bool blending_ = false;
    float elapsed_ = 0.f;
    CameraPose from_;
};

}  // namespace engine
