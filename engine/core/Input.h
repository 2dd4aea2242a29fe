#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class KeyCode : uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What the player does with keys, sticks and fingers, as of the current frame. A backend (the
// window, or a test or the automation driver in headless runs) reports events at any time; the world
// turns them into this frame's state at the start of each frame, so a press and release inside one
// frame still reads as down and up.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // "Horizontal" (A/D, left/right arrows, stick x) and "Vertical" (S/W, down/up arrows, stick y),
    // in -1..1; keys are digital. Unknown names read 0.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool anyKeyDown();

    // --- backend side ---
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void SetStick(Vector2 value);
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    // Forgets every key, finger and button (focus loss; between tests).
    static void Reset();

    // Called by the world at the start of every frame.
    static void BeginFrame();
};

}  // namespace engine
