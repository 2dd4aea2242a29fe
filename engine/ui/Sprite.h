#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine::ui {

// A picture for an Image, by name (the renderer resolves it) and its natural size in canvas units
// (pixels at the reference resolution). An empty name is "no sprite": the image draws a plain
// rectangle of its colour.
struct Sprite {
    std::string name;
    Vector2 nativeSize{0.f};

    bool valid() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine::ui
