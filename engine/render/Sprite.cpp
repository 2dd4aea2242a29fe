/*
 * Describes a rectangle of a texture, converts it to texture coordinates and keeps its slicing
 * border within the rect.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, SpriteRect rect, std::string name, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), name_(std::move(name)), pixelsPerUnit_(pixelsPerUnit)
{
    // A width or height of 0 or less selects the whole texture; without a texture the rect stays
    // as given.
    if (texture_ && (rect_.width <= 0.f || rect_.height <= 0.f)) {
        rect_ = SpriteRect{0.f, 0.f, static_cast<float>(texture_->width()),
                           static_cast<float>(texture_->height())};
    }
    if (name_.empty() && texture_) name_ = texture_->name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteRect rect, std::string name)
{
    return std::make_shared<Sprite>(std::move(texture), rect, std::move(name));
}

Vector4 Sprite::uvRect() const
{
    if (!texture_) return Vector4(0.f, 0.f, 1.f, 1.f);
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // In a 256x128 texture the rect (64, 32, 64, 64) gives (0.25, 0.25, 0.5, 0.75).
    return Vector4(rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h);
}

void Sprite::SetBorder(SpriteBorder border)
{
    auto side = [](float v) { return v > 0.f ? v : 0.f; };
    border = {side(border.left), side(border.bottom), side(border.right), side(border.top)};
    // Opposite sides that overlap would fold the middle inside out: shrink them to meet.
    if (const float sum = border.left + border.right; sum > rect_.width && sum > 0.f) {
        // With a rect 30 wide, sides of 20 and 40 sum to 60 and become 10 and 20, keeping their
        // proportion.
        border.left *= rect_.width / sum;
        border.right *= rect_.width / sum;
    }
    if (const float sum = border.bottom + border.top; sum > rect_.height && sum > 0.f) {
        border.bottom *= rect_.height / sum;
        border.top *= rect_.height / sum;
    }
    border_ = border;
}

}  // namespace engine
