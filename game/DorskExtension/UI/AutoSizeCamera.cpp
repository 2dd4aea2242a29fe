/*
 * Rescales a camera's view once, at Start, by how the screen's shape compares with the design
 * shape.
 */
#include "game/DorskExtension/UI/AutoSizeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

void AutoSizeCamera::Start()
{
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera || defaultScreen.x <= 0.f || defaultScreen.y <= 0.f) {
        engine::Log::Error("AutoSizeCamera: no camera or no design screen on '" + name() + "'");
        return;
    }
    const float ratio =
        (static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width())) /
        (defaultScreen.y / defaultScreen.x);
    // The current values are multiplied, so a second run would compound. With the default design
    // (0.5625), a 2048 x 1536 screen (0.75) gives ratio 1.333, and an orthographic size of 6
    // becomes 8.
    mainCamera->SetOrthographicSize(mainCamera->orthographicSize() * ratio);
    mainCamera->SetFieldOfView(mainCamera->fieldOfView() * ratio);
}
