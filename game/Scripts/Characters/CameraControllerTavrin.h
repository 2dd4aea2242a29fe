#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/VirtualCamera.h"
#include "game/DorskExtension/Common/Singleton.h"

namespace engine {
class Transform;
}

// Switches between the scene's virtual cameras (the blender on the main camera eases from one to the
// next) and points the current one at a target: the map's opening view, the player's first-person
// anchor, the victory pose, a bot's face when it catches the player.
class CameraControllerTavrin : public DorskExtension::Common::Singleton<CameraControllerTavrin> {
public:
    // The first camera of the list becomes the only enabled one (an empty list is an error: switching
    // and following then do nothing); the map's opening view is routed here.
    void SetUp() override;
    void TearDown() override;

    // Disables the current camera and enables the next one of the list (back to the first after the
    // last); the blender blends over its default blend time.
    void SwitchCamera();
    // With switchCam, SwitchCamera first; then the current camera follows and looks at target (a
    // re-target without a switch takes effect at once, with no blend).
    void SetCameraFollow(engine::Transform* target, bool switchCam);

    // The blender's default blend time in seconds (CameraBlender::kDefaultBlendTime without one).
    float TimeChangeCamera() const;
    engine::VirtualCamera* CurrentCamera() const { return currentCamera.Get(); }
    int CurrentCameraIndex() const { return currentCameraIndex; }

    // --- scene values ---
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;

private:
    // The blender on the engine's main camera.
    mutable engine::Ref<engine::CameraBlender> mainCamera;
    engine::Ref<engine::VirtualCamera> currentCamera;
    int currentCameraIndex = 0;
};
