#pragma once

#include <cstdint>

struct SDL_Window;

namespace engine {

// What the window needs from X11 itself, kept apart because the X11 headers define names (None,
// Bool) that clash with the engine's.

// The X11 window behind an SDL window; 0 when it is not an X11 window.
uintptr_t X11WindowId(SDL_Window* window);

// Queues a focus-in for the window's X window, as the server sends when the window gets the keyboard
// focus, so that SDL's next event pump gives its focus to `window`. False when it is not an X11
// window or libX11 cannot be reached.
bool QueueX11FocusIn(SDL_Window* window);

}  // namespace engine
