/*
 * Keeps one camera of the list enabled at a time and aims it at a target. SetUp picks the first
 * and subscribes to the map's signal, which leads to SetCameraFollow. currentCamera and
 * currentCameraIndex change together in SwitchCamera.
 */
#include "game/Scripts/Characters/CameraControllerTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Match/MapTavrin.h"

void CameraControllerTavrin::SetUp()
{
    MapTavrin::OnSetCameraFollow.Add(this, &CameraControllerTavrin::SetCameraFollow);
    currentCameraIndex = 0;
    if (cameras.empty()) {
        engine::Log::Error("CameraControllerTavrin: no virtual cameras in the list");
        return;
    }
    currentCamera = cameras.front();
    // Turns off whatever the scene left enabled, so that exactly one camera starts on.
    for (auto& camera : cameras)
        if (camera) camera->SetEnabled(false);
    if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraControllerTavrin::SwitchCamera()
{
    if (cameras.empty()) return;
    if (currentCamera) currentCamera->SetEnabled(false);
    // Wraps round: with three cameras, index 2 becomes (2 + 1) % 3 = 0.
    currentCameraIndex = (currentCameraIndex + 1) % static_cast<int>(cameras.size());
    currentCamera = cameras[static_cast<size_t>(currentCameraIndex)];
    if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraControllerTavrin::SetCameraFollow(engine::Transform* target, bool switchCam)
{
    // Switching comes first so that the new camera gets the target; the one left behind keeps its
    // old one.
    if (switchCam) SwitchCamera();
    if (engine::VirtualCamera* camera = currentCamera.Get()) {
        camera->SetFollow(target);
        camera->SetLookAt(target);
    }
}

void CameraControllerTavrin::TearDown()
{
    // The signal is static and can outlive this controller, so the subscription must go.
    MapTavrin::OnSetCameraFollow.RemoveAll(this);
}

float CameraControllerTavrin::TimeChangeCamera() const
{
    // Looked up on use: the main camera registers itself after the scene's creation hooks have run.
    if (!mainCamera)
        if (engine::Camera* main = engine::Camera::main())
            mainCamera = main->GetComponent<engine::CameraBlender>();
    if (const engine::CameraBlender* blender = mainCamera.Get()) return blender->defaultBlendTime();
    return engine::CameraBlender::kDefaultBlendTime;
}
