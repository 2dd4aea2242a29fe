#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Repeat, Clamp };

// An RGBA8 image generated in code. Row 0 is the bottom row (uv v = 0), like the GL convention.
// Backends upload it again whenever version() changes.
class Texture {
public:
    // Sizes below 1 are raised to 1 with an error; the pixels start as transparent black.
    Texture(int width, int height, std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Colours are 0..1 per channel, clamped. Coordinates outside the image are ignored (Get reads 0).
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Rows of width() * 4 bytes, bottom row first; a wrong size is refused with an error.
    void SetPixels32(std::vector<uint8_t> rgba);
    const std::vector<uint8_t>& pixels32() const { return pixels_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode);

    uint64_t version() const { return version_; }

private:
    void Touch();

    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    uint64_t version_ = 0;
};

}  // namespace engine
