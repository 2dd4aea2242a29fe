#pragma once

#include <memory>

struct SpriteRef;
namespace engine::ui {
class Image;
}

// Puts a record's picture (an avatar, an icon) into an image.
class ImageSpritesTavrin {
public:
    // The picture by the record's name, sized like the image's rectangle; a null picture leaves the
    // image as it is. Null images are ignored.
    static void Show(engine::ui::Image* image, const std::shared_ptr<SpriteRef>& picture);
};
