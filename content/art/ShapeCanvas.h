#pragma once

#include <functional>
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
    // Samples `inside` over the bounding box; the building block of the shapes above.
    void Fill(engine::Vector2 min, engine::Vector2 max, const std::function<bool(engine::Vector2)>& inside,
              engine::Color color);

    std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;

private:
    int width_;
    int height_;
    std::vector<engine::Color> pixels_;
};

}  // namespace content
