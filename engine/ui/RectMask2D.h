#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips the elements below to this element's rectangle: pointers only reach the parts inside it,
// and the renderer cuts drawing to it. Used on the viewports of scroll views.
class RectMask2D : public Behaviour {};

}  // namespace engine::ui
