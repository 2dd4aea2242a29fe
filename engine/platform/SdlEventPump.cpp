/*
 * Translates SDL events into calls on Input, Screen and Application. Pump and Wait take events
 * from SDL's queue and give them one by one to Handle, which converts codes and coordinates with
 * the helpers below and keeps what must outlast an event in Impl: fingers held down, open
 * controllers, the stick, and the focus and minimised flags. Quit and redraw requests are only
 * recorded as flags for the owner to read. Losing focus or being minimised drops the held input,
 * so later events for a forgotten finger have to be ignored.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// Fraction of full deflection, compared with the length of the whole stick vector and not with
// each axis.
constexpr float kStickDeadZone = 0.15f;

// The three range checks add an offset to the first key of a run, so SDL_SCANCODE_C becomes
// KeyCode::A + 2. This needs the KeyCode values A to Z, Alpha1 to Alpha9 and F1 to F12 to stay
// consecutive. Keys without a mapping give None, which Handle drops.
KeyCode ToKeyCode(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // SDL places 0 after 9, outside the run handled above, so it needs its own case.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

int ToMouseButton(uint8_t sdlButton)
{
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1 and is
// clamped.
float StickAxis(int16_t raw)
{
    return std::max(-1.f, static_cast<float>(raw) / 32767.f);
}

}  // namespace

struct SdlEventPump::Impl {
    SDL_Window* window = nullptr;
    // True from a left press until its release or a pause; finger 0 is down exactly then.
    bool mouseFinger = false;
    bool focused = true;
    bool minimized = false;
    // SDL's finger ids mapped to the engine's, which start at 1 because 0 belongs to the mouse.
    std::unordered_map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
    Vector2 stick{0.f};

    // Window points to drawable pixels from the bottom-left.
    Vector2 FromWindow(int x, int y) const
    {
        int w = Screen::width(), h = Screen::height();
        float sx = 1.f, sy = 1.f;
        if (window) {
            int pw = 0, ph = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_GL_GetDrawableSize(window, &pw, &ph);
            // A size of zero would divide by zero or collapse every position to 0, so the scale
            // then stays 1.
            if (w > 0 && h > 0 && pw > 0 && ph > 0) {
                sx = static_cast<float>(pw) / w;
                sy = static_cast<float>(ph) / h;
            }
        }
        // The flip is done in window points, before scaling. In an 800x600 window with a 1600x1200
        // drawable, the point (10, 599) becomes (20, 0) and (10, 0) becomes (20, 1198).
        return Vector2(x * sx, (h - 1 - y) * sy);
    }

    // SDL gives touches as fractions of the window with y pointing down: y = 0.25 on a screen 1000
    // pixels high becomes 750.
    static Vector2 FromNormalised(float x, float y)
    {
        return Vector2(x * Screen::width(), (1.f - y) * Screen::height());
    }

    void UpdatePause()
    {
        // The two flags are kept apart because their events come separately: the application
        // resumes only when the window has focus and is not minimised.
        const bool paused = !focused || minimized;
        if (paused) {
            // Keys released while another window had focus never reach us.
            Input::Reset();
            mouseFinger = false;
            fingers.clear();
        }
        Application::SetInBackground(paused);
    }

    void ApplyStick()
    {
        Vector2 value = stick;
        const float length = glm::length(value);
        // This branch also catches a centred stick, whose zero length would otherwise be a divisor
        // below.
        if (length < kStickDeadZone) {
            value = Vector2(0.f);
        } else {
            // Rescaled past the dead zone so that small pushes start from 0, not from 0.15.
            const float scaled = std::min((length - kStickDeadZone) / (1.f - kStickDeadZone), 1.f);
            // Dividing by the length keeps the direction. A push of 0.575 comes out as 0.425 /
            // 0.85 = 0.5, and a diagonal longer than 1 is capped at 1.
            value = value / length * scaled;
        }
        Input::SetStick(value);
    }
};

SdlEventPump::SdlEventPump(SDL_Window* window) : impl_(std::make_unique<Impl>())
{
    impl_->window = window;
    // Stops SDL from turning touches into mouse events and mouse events into touches. Otherwise
    // one tap could arrive both as finger 0 and as a real finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlEventPump::~SdlEventPump()
{
    // Controllers opened in Handle are closed here, so the pump must go before SDL's controller
    // subsystem is shut down; SdlWindow's destructor keeps that order.
    for (auto& [id, controller] : impl_->controllers) SDL_GameControllerClose(controller);
}

void SdlEventPump::Pump()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlEventPump::Wait(int timeoutMs)
{
    SDL_Event event;
    // SDL has already taken this event off the queue, so it is handled here before Pump takes the
    // rest. On a timeout nothing is handled.
    if (SDL_WaitEventTimeout(&event, timeoutMs)) {
        Handle(event);
        Pump();
    }
}

bool SdlEventPump::TakeRedrawRequest()
{
    return std::exchange(redraw_, false);
}

void SdlEventPump::Handle(const SDL_Event& event)
{
    Impl& s = *impl_;
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            const KeyCode key = ToKeyCode(event.key.keysym.scancode);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN) {
                Input::PressKey(key);
            } else {
                Input::ReleaseKey(key);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = s.FromWindow(event.motion.x, event.motion.y);
            Input::MouseMove(p);
            // Finger 0 exists only while the left button is held; plain hovering moves the mouse
            // alone.
            if (s.mouseFinger) Input::TouchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = ToMouseButton(event.button.button);
            if (button < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = s.FromWindow(event.button.x, event.button.y);
            // The position goes first, so that the button change takes effect where the click
            // happened even if no motion event came before it.
            Input::MouseMove(p);
            Input::MouseButton(button, down);
            // Checking mouseFinger keeps downs and ups paired: if a pause has forgotten the
            // finger, the later release of the button sends no TouchUp.
            if (button == 0 && down && !s.mouseFinger) {
                s.mouseFinger = true;
                Input::TouchDown(0, p);
            } else if (button == 0 && !down && s.mouseFinger) {
                s.mouseFinger = false;
                Input::TouchUp(0, p);
            }
            break;
        }
        case SDL_FINGERDOWN: {
            const int id = s.nextFinger++;
            s.fingers[event.tfinger.fingerId] = id;
            Input::TouchDown(id, Impl::FromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = s.fingers.find(event.tfinger.fingerId);
            if (it != s.fingers.end())
                Input::TouchMove(it->second, Impl::FromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            auto it = s.fingers.find(event.tfinger.fingerId);
            // An unknown finger is one that a pause has cleared, or whose press was never seen.
            if (it == s.fingers.end()) break;
            Input::TouchUp(it->second, Impl::FromNormalised(event.tfinger.x, event.tfinger.y));
            s.fingers.erase(it);
            // Ids come back to 1 once every finger is up, so a new gesture starts from finger 1.
            if (s.fingers.empty()) s.nextFinger = 1;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                // For an added device, which is an index valid only for opening it; the removal
                // event carries the instance id. The map is therefore keyed by instance id.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                s.controllers[id] = controller;
                Log::Info(
                    std::string("Game controller connected: ") +
                    (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = s.controllers.find(event.cdevice.which);
            if (it != s.controllers.end()) {
                SDL_GameControllerClose(it->second);
                s.controllers.erase(it);
            }
            // A controller unplugged with its stick pushed would otherwise leave that push in
            // force. The stick is shared, so removing any controller centres it until the next
            // axis event.
            s.stick = Vector2(0.f);
            s.ApplyStick();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // B and Back are the phone's back button, which the game reads as Escape.
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            if (button != SDL_CONTROLLER_BUTTON_B && button != SDL_CONTROLLER_BUTTON_BACK) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                Input::PressKey(KeyCode::Escape);
            } else {
                Input::ReleaseKey(KeyCode::Escape);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Each event carries one axis, so the other keeps its last value in stick, and the
            // dead zone is applied again to both together.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                s.stick.x = StickAxis(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                s.stick.y = -StickAxis(event.caxis.value);  // SDL's y points down
            } else {
                break;
            }
            s.ApplyStick();
            break;
        }
        case SDL_WINDOWEVENT: {
            // Only this window's: the window's GL handle is another SDL window on the same X window.
            if (s.window && event.window.windowID != SDL_GetWindowID(s.window)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    s.focused = false;
                    s.UpdatePause();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    s.focused = true;
                    s.UpdatePause();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    s.minimized = true;
                    s.UpdatePause();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    s.minimized = false;
                    s.UpdatePause();
                    break;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The event reports the size in window points, while Screen holds drawable
                    // pixels, which can be more on a high-DPI display. Without a window the
                    // event's numbers are all there is.
                    if (s.window) {
                        int w = 0, h = 0;
                        SDL_GL_GetDrawableSize(s.window, &w, &h);
                        Screen::SetSize(w, h);
                    } else {
                        Screen::SetSize(event.window.data1, event.window.data2);
                    }
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace engine
