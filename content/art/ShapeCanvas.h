#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace content {

// Draws anti-aliased flat shapes into a square-or-not RGBA texture for icons and interface sprites.
// Coordinates are 0..1 across the texture, y up (row 0 at the bottom, like engine::Texture); every
// shape is blended over what is already there with 4 x 4 samples per pixel.
class ShapeCanvas {
public:
    ShapeCanvas(int width, int height, engine::Color background = engine::Color(0.f));

    int width() const { return width_; }
    int height() const { return height_; }

    void Circle(engine::Vector2 centre, float radius, engine::Color color);
    void Ellipse(engine::Vector2 centre, engine::Vector2 radii, engine::Color color);
    void Ring(engine::Vector2 centre, float outer, float inner, engine::Color color);
    void RoundedRect(engine::Vector2 min, engine::Vector2 max, float radius, engine::Color color);
    // A stroke of the given thickness between two points, with round ends.
    void Line(engine::Vector2 a, engine::Vector2 b, float thickness, engine::Color color);
    // Any simple polygon (even-odd rule).
    void Polygon(const std::vector<engine::Vector2>& points, engine::Color color);
    // A five-pointed star, point up.
    void Star(engine::Vector2 centre, float outer, float inner, engine::Color color);
    // Samples `inside` (a callable taking a Vector2, returning bool) over the bounding box; the
    // building block of the shapes above. A template, so that the 16 tests a pixel are inlined.
    template <class Inside>
    void Fill(engine::Vector2 min, engine::Vector2 max, const Inside& inside, engine::Color color);

    std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;
    // The pixels as engine::Texture rows (RGBA8, bottom row first).
    std::vector<uint8_t> ToPixels32() const;

private:
    // Blends `color` at coverage hits / 16 over one pixel.
    void Blend(int x, int y, int hits, engine::Color color);

    int width_;
    int height_;
    std::vector<engine::Color> pixels_;
};

template <class Inside>
void ShapeCanvas::Fill(engine::Vector2 min, engine::Vector2 max, const Inside& inside, engine::Color color)
{
    constexpr int kSamples = 4;
    const int x0 = std::clamp(static_cast<int>(std::floor(min.x * width_)) - 1, 0, width_ - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(max.x * width_)) + 1, 0, width_ - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(min.y * height_)) - 1, 0, height_ - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(max.y * height_)) + 1, 0, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const engine::Vector2 p((x + (sx + 0.5f) / kSamples) / width_,
                                            (y + (sy + 0.5f) / kSamples) / height_);
                    if (inside(p)) ++hits;
                }
            }
            if (hits != 0) Blend(x, y, hits, color);
        }
    }
}

}  // namespace content
