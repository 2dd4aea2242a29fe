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

private:
    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    std::string name_;
    float pixelsPerUnit_;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
