#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

// Widens a camera designed for one screen shape for taller screens: when first enabled, multiplies
// the camera's orthographic size and field of view by (screen h / w) / (defaultScreen.y / .x).
class AutoSizeCamera : public engine::Behaviour {
public:
    void Start() override;

    // Defaults to the Camera on the same object, else the main camera.
    engine::Camera* mainCamera = nullptr;
    // The screen the camera was designed for, in pixels (width, height).
    engine::Vector2 defaultScreen{1920.f, 1080.f};
};
