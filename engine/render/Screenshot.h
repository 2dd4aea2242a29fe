#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class RenderBackend;
class World;

// Draws the world's current state once more, offscreen (EGL, no display needed), through the same
// cameras, renderers and interface as the frame, at the size asked for even when the world's
// backend follows the screen; the world's own backend and settings are restored afterwards and no
// frame is run. For screenshots, image exports and tests.
class Screenshot {
public:
    // Given the offscreen backend, returns the one to draw through (a filter over it, to draw only
    // part of the frame).
    using BackendWrapper = std::function<std::unique_ptr<RenderBackend>(std::unique_ptr<RenderBackend>)>;

    // Empty (with one error line) when offscreen GL cannot be created.
    static Image Capture(World& world, int width = 540, int height = 960, const BackendWrapper& wrap = {});
    // Capture, then SavePNG. False (logged) on any failure.
    static bool SavePNG(World& world, const std::string& path, int width = 540, int height = 960);
};

}  // namespace engine
