#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

// Turns SDL events into engine input and application state:
// - the left mouse button acts as finger 0 (down, drag, up) besides the mouse itself; buttons map
//   left 0, right 1, middle 2; positions are pixels from the bottom-left of the drawable area;
// - real touches become fingers 1, 2, ... (SDL's mouse events synthesised from touches are ignored);
// - keys map by physical position (WASD stays WASD on any layout); repeats are ignored;
// - a game controller's left stick becomes Input::SetStick (radial dead zone 0.15, y up);
// - focus loss or minimising pauses the application (and forgets held keys and fingers), coming
//   back resumes it; a resize updates Screen; an uncovered window asks for a redraw;
// - a quit request or the window's close button sets quitRequested().
class SdlEventPump {
public:
    // The window gives sizes for coordinate conversion; without one (tests) Screen's size is used.
    explicit SdlEventPump(SDL_Window* window = nullptr);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Handles every event waiting in SDL's queue.
    void Pump();
    // Sleeps until an event arrives or timeoutMs pass (the thread uses no CPU meanwhile), then handles
    // every waiting event.
    void Wait(int timeoutMs);
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    void ClearQuitRequest() { quit_ = false; }
    // Whether the window system asked for the window's content again (it was uncovered) since the
    // last call.
    bool TakeRedrawRequest();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool quit_ = false;
    bool redraw_ = false;
};

}  // namespace engine
