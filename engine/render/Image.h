#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Pixels read back from a render target: RGBA8, row 0 at the bottom (as GL reads them).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // 0..1 per channel; outside the image reads transparent black. y counts from the bottom.
    Color GetPixel(int x, int y) const;
    // Writes a PNG with the top row first (as viewers expect). Returns false and logs on failure.
    bool SavePNG(const std::string& path) const;
    // Reads a PNG back into the same layout (row 0 at the bottom). Empty, with an error logged, when
    // the file cannot be read.
    static Image LoadPNG(const std::string& path);
};

}  // namespace engine
