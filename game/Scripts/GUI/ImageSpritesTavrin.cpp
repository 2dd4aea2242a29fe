/*
 * Builds a sprite from the record's name and the image's own size, falling back to 128 when the
 * image has no rectangle.
 */
#include "game/Scripts/GUI/ImageSpritesTavrin.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Data/SpriteRef.h"

void ImageSpritesTavrin::Show(engine::ui::Image* image, const std::shared_ptr<SpriteRef>& picture)
{
    if (!image || !picture) return;
    const engine::ui::RectTransform* rect = image->rectTransform();
    image->SetSprite(engine::ui::Sprite{picture->name, rect ? rect->sizeDelta() : engine::Vector2(128.f)});
}
