#pragma once

#include "engine/math/Math.h"

namespace DorskExtension::Common {

// Reads of the first finger on the screen. Meaningful only while at least one finger is down; with
// none, TouchPosition is the zero vector and IsMouseOverGameObject is false.
class GestureExtension {
public:
    // Screen position of the first touch in pixels, as (x, y, 0).
    static engine::Vector3 TouchPosition();
    // Whether the first touch is over an interface raycast target, asked of the event system with
    // that touch's finger id.
    static bool IsMouseOverGameObject();
};

}  // namespace DorskExtension::Common
