/*
 * Rasterises flat shapes into a buffer of float colours and converts the result to 8-bit pixels or
 * a texture. Each shape supplies a bounding box and an inside test to Fill, which counts the
 * samples hit in each pixel and hands that count to Blend. Shapes therefore stack in call order,
 * later ones on top. Colours stay in floating point until export, so layering adds no 8-bit
 * rounding.
 */
#include "content/art/ShapeCanvas.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::Vector2;

// Sizes below 1 are raised to 1, so there is a pixel to index and Fill's clamp to width - 1 stays
// valid. The buffer size relies on width_ and height_ being declared before pixels_.
ShapeCanvas::ShapeCanvas(int width, int height, Color background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background)
{
}

void ShapeCanvas::Blend(int x, int y, int hits, Color color)
{
    constexpr int kSamples = 4;
    // Coverage scales the alpha: 8 hits of 16 with alpha 0.5 give 0.25.
    const float a = color.a * static_cast<float>(hits) / (kSamples * kSamples);
    Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
    // Straight-alpha "over", so sprites drawn on transparent backgrounds keep clean edges.
    const float outA = a + dst.a * (1.f - a);
    // Nothing visible on either side; returning here also avoids dividing by zero below.
    if (outA <= 0.f) return;
    const engine::Vector3 rgb =
        (engine::Vector3(color) * a + engine::Vector3(dst) * dst.a * (1.f - a)) / outA;
    dst = Color(rgb, outA);
}

void ShapeCanvas::Circle(Vector2 centre, float radius, Color color)
{
    Ellipse(centre, Vector2(radius), color);
}

void ShapeCanvas::Ellipse(Vector2 centre, Vector2 radii, Color color)
{
    // Radii are in texture fractions of each axis, so a circle on a non-square canvas stays round in
    // pixels only when the caller scales them; icons are square.
    Fill(
        centre - radii, centre + radii,
        [=](Vector2 p) {
            // Scales the ellipse to a unit circle. A zero radius gives infinity or NaN, which
            // fails the test, so nothing is drawn.
            const Vector2 d = (p - centre) / radii;
            return glm::dot(d, d) <= 1.f;
        },
        color);
}

void ShapeCanvas::Ring(Vector2 centre, float outer, float inner, Color color)
{
    Fill(
        centre - Vector2(outer), centre + Vector2(outer),
        [=](Vector2 p) {
            const float d = glm::distance(p, centre);
            return d <= outer && d >= inner;
        },
        color);
}

void ShapeCanvas::RoundedRect(Vector2 min, Vector2 max, float radius, Color color)
{
    // Caps the radius at half the shorter side, so the inset corners used below cannot cross: a
    // 0.4 by 0.2 box with radius 0.3 gets 0.1.
    radius = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    Fill(
        min, max,
        [=](Vector2 p) {
            if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
            // The nearest point of the box inset by the radius. Only near a corner do both axes
            // differ, which is what rounds it.
            const Vector2 inner = glm::clamp(p, min + Vector2(radius), max - Vector2(radius));
            return glm::distance(p, inner) <= radius;
        },
        color);
}

void ShapeCanvas::Line(Vector2 a, Vector2 b, float thickness, Color color)
{
    const float r = thickness * 0.5f;
    Fill(
        glm::min(a, b) - Vector2(r), glm::max(a, b) + Vector2(r),
        [=](Vector2 p) {
            const Vector2 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // Position of the nearest point along the segment, held to 0..1 so the ends are round.
            // Equal end points use t = 0 and draw a dot.
            const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
            return glm::distance(p, a + ab * t) <= r;
        },
        color);
}

void ShapeCanvas::Polygon(const std::vector<Vector2>& points, Color color)
{
    if (points.size() < 3) return;
    Vector2 lo = points.front(), hi = points.front();
    for (const Vector2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Fill(
        lo, hi,
        [&points](Vector2 p) {
            bool in = false;
            // j trails i and starts at the last point, so the closing edge is included.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vector2 a = points[i], b = points[j];
                // Counts edges crossed by a ray towards +x. A horizontal edge fails the first
                // test, so the division never sees equal y values.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        },
        color);
}

void ShapeCanvas::Star(Vector2 centre, float outer, float inner, Color color)
{
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up: even ones are tips at 90, 162, 234,
        // 306 and 378 degrees, odd ones the notches between.
        const float angle = glm::radians(90.f + 36.f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(centre + Vector2(std::cos(angle), std::sin(angle)) * r);
    }
    Polygon(points, color);
}

std::vector<uint8_t> ShapeCanvas::ToPixels32() const
{
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Clamped first because a value outside 0..1 would not fit a byte; 0.5 then rounds from
        // 127.5 to 128.
        const Color c = glm::clamp(pixels_[i], Color(0.f), Color(1.f));
        for (int k = 0; k < 4; ++k) rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(c[k] * 255.f));
    }
    return rgba;
}

std::shared_ptr<engine::Texture> ShapeCanvas::ToTexture(const std::string& name) const
{
    auto texture = std::make_shared<engine::Texture>(width_, height_, name);
    texture->SetPixels32(ToPixels32());
    // Keeps filtering at an edge from picking up texels of the opposite side.
    texture->SetWrapMode(engine::WrapMode::Clamp);
    return texture;
}

}  // namespace content
