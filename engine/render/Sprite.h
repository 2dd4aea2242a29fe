#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture, in texture pixels from the bottom-left corner.
struct SpriteRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
};

// The fixed edges of a sliced sprite, in texture pixels from each side of its rect: corners keep their
// size and the edges between them stretch along one axis only. All zero: not sliceable.
struct SpriteBorder {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;

    bool IsZero() const { return left <= 0.f && bottom <= 0.f && right <= 0.f && top <= 0.f; }
};

// A named piece of a texture used by images and sprite renderers. pixelsPerUnit sizes it in the world.
class Sprite {
public:
    // A rect of zero size means the whole texture.
    Sprite(std::shared_ptr<Texture> texture, SpriteRect rect = {}, std::string name = {},
           float pixelsPerUnit = 100.f);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteRect rect = {},
                                          std::string name = {});

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const SpriteRect& rect() const { return rect_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in 0..1 texture coordinates: (uMin, vMin, uMax, vMax).
    Vector4 uvRect() const;
    const SpriteBorder& border() const { return border_; }
    // Negative sides read as 0; the sides are kept within the rect (left + right <= width).
    void SetBorder(SpriteBorder border);

private:
    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    std::string name_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
