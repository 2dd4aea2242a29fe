#pragma once

#include "engine/ui/Rect.h"

namespace engine {

// The display the interface is laid out for, in pixels (origin bottom-left, like touches).
// The window backend sets the size; headless runs keep the default portrait 1080 x 1920.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vector2 size();
    // Sizes below 1 pixel are stored as 1.
    static void SetSize(int width, int height);
    // The part of the screen free of notches and rounded corners, in pixels. Follows the full
    // screen until the backend sets one; kept inside the screen.
    static ui::Rect safeArea();
    static void SetSafeArea(ui::Rect area);
    // Back to the defaults (between tests).
    static void Reset();
};

}  // namespace engine
