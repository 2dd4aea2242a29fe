#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

class World;

// Draws the world's current state once more, offscreen (EGL, no display needed), through the same
// cameras, renderers and interface as the frame; the world's own backend is restored afterwards and
// no frame is run. For screenshots and tests.
class Screenshot {
public:
    // Empty (with one error line) when offscreen GL cannot be created.
    static Image Capture(World& world, int width = 540, int height = 960);
    // Capture, then SavePNG. False (logged) on any failure.
    static bool SavePNG(World& world, const std::string& path, int width = 540, int height = 960);
};

}  // namespace engine
