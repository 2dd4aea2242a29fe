#pragma once

#include <any>
#include <functional>
#include <vector>

namespace DorskExtension::GUI {

// What a caller hands a screen when opening it; each screen documents its own layout. Null (no
// array) and empty mean the same to the base screen.
using GUIParams = std::vector<std::any>;

// A completion without arguments; an empty function means "no callback".
using GUIAction = std::function<void()>;

// Fixed stacking bands of the screens, bottom first. Every screen of a higher band draws and takes
// the pointer above every screen of a lower one; inside a band the screen opened last is on top.
// Advertisement is for the ad overlay, which is not a screen of the manager.
enum class GUILayer {
    HUD = 0,
    Screen = 1,
    Popup = 2,
    Advertisement = 3,
};

}  // namespace DorskExtension::GUI
