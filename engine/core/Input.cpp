/*
 * Turns input events, which may arrive at any moment between frames, into a snapshot that the game
 * reads for a whole frame. Backend calls such as PressKey and TouchDown write the event side of
 * one shared state, while the getters read the frame side. BeginFrame copies the first into the
 * second and clears the key and button edges, so a reported press stays invisible to the getters
 * until it runs. Reset is the exception: it wipes both sides at once.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace engine {

namespace {

// Count is the last enumerator, so its value is the number of keys before it and sizes the
// bitsets.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr int kMouseButtons = 3;

struct PendingFinger {
    int fingerId;
    Vector2 position;
    bool down;   // still touching at the end of the events
    bool began;  // went down since the last frame
    bool ended;  // went up since the last frame
};

struct InputState {
    // Event side, accumulated between frames.
    std::bitset<kKeyCount> heldNow, pressedSince, releasedSince;
    std::array<bool, kMouseButtons> mouseNow{}, mousePressedSince{}, mouseReleasedSince{};
    std::vector<PendingFinger> fingers;
    Vector2 mouse{0.f};
    Vector2 stick{0.f};

    // Frame side, read by the game.
    std::bitset<kKeyCount> held, down, up;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<Touch> touches;
    Vector2 frameMouse{0.f};
    Vector2 frameStick{0.f};
};

InputState& State()
{
    static InputState state;
    return state;
}

size_t Index(KeyCode key)
{
    return static_cast<size_t>(key);
}

// The result points into the fingers vector, so it holds only until a finger is added or erased.
PendingFinger* FindFinger(int fingerId)
{
    for (auto& finger : State().fingers) {
        if (finger.fingerId == fingerId) return &finger;
    }
    return nullptr;
}

// Opposite keys cancel to 0, and then the stick decides: with A and D both held and the stick at
// 0.4 the result is 0.4, while D alone gives 1 wherever the stick is.
float KeyAxis(KeyCode negativeA, KeyCode negativeB, KeyCode positiveA, KeyCode positiveB, float stick)
{
    const auto& held = State().held;
    float value = 0.f;
    if (held[Index(positiveA)] || held[Index(positiveB)]) value += 1.f;
    if (held[Index(negativeA)] || held[Index(negativeB)]) value -= 1.f;
    if (value == 0.f) value = stick;
    return std::clamp(value, -1.f, 1.f);
}

}  // namespace

bool Input::GetKey(KeyCode key)
{
    return State().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key)
{
    return State().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key)
{
    return State().up[Index(key)];
}
bool Input::anyKeyDown()
{
    return State().down.any();
}

float Input::GetAxis(std::string_view axis)
{
    const auto& state = State();
    if (axis == "Horizontal") {
        return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow, state.frameStick.x);
    }
    if (axis == "Vertical") {
        return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow, state.frameStick.y);
    }
    return 0.f;
}

int Input::touchCount()
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index)
{
    const auto& touches = State().touches;
    // A bad index yields a default Touch, which looks like finger 0 in phase Began; compare with
    // touchCount to tell it from a real one.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches()
{
    return State().touches;
}
Vector2 Input::mousePosition()
{
    return State().frameMouse;
}

bool Input::GetMouseButton(int button)
{
    // The range test comes first, so an unknown button reads as not pressed and never indexes the
    // array.
    return button >= 0 && button < kMouseButtons && State().mouseHeld[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button)
{
    return button >= 0 && button < kMouseButtons && State().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button)
{
    return button >= 0 && button < kMouseButtons && State().mouseUp[static_cast<size_t>(button)];
}

void Input::PressKey(KeyCode key)
{
    auto& state = State();
    // Only a change from up to down counts, so repeated press events for a held key do not raise
    // GetKeyDown again.
    if (!state.heldNow[Index(key)]) state.pressedSince[Index(key)] = true;
    state.heldNow[Index(key)] = true;
}

void Input::ReleaseKey(KeyCode key)
{
    auto& state = State();
    if (state.heldNow[Index(key)]) state.releasedSince[Index(key)] = true;
    state.heldNow[Index(key)] = false;
}

void Input::SetStick(Vector2 value)
{
    // Clamped per axis, not by length: a diagonal of (1, 1) passes unchanged.
    State().stick = glm::clamp(value, Vector2(-1.f), Vector2(1.f));
}

void Input::TouchDown(int fingerId, Vector2 position)
{
    if (PendingFinger* finger = FindFinger(fingerId)) {
        finger->position = position;
        finger->down = true;
        return;
    }
    State().fingers.push_back(PendingFinger{fingerId, position, true, true, false});
}

void Input::TouchMove(int fingerId, Vector2 position)
{
    if (PendingFinger* finger = FindFinger(fingerId)) finger->position = position;
}

void Input::TouchUp(int fingerId, Vector2 position)
{
    // The finger stays in the list so that the next BeginFrame can still report it; an unknown id
    // is ignored.
    if (PendingFinger* finger = FindFinger(fingerId)) {
        finger->position = position;
        finger->down = false;
        finger->ended = true;
    }
}

void Input::MouseMove(Vector2 position)
{
    State().mouse = position;
}

void Input::MouseButton(int button, bool down)
{
    if (button < 0 || button >= kMouseButtons) return;
    auto& state = State();
    auto index = static_cast<size_t>(button);
    if (down && !state.mouseNow[index]) state.mousePressedSince[index] = true;
    if (!down && state.mouseNow[index]) state.mouseReleasedSince[index] = true;
    state.mouseNow[index] = down;
}

void Input::Reset()
{
    // Keys held at this moment read as up straight away, and GetKeyUp does not report them.
    State() = InputState{};
}

void Input::BeginFrame()
{
    auto& state = State();
    // A key pressed and released between two frames has both edge bits set and heldNow false, so
    // down, up and held are all true in this frame and all false in the next.
    state.down = state.pressedSince;
    state.up = state.releasedSince;
    state.held = state.heldNow | state.pressedSince;  // a tap inside one frame still reads as held once
    state.pressedSince.reset();
    state.releasedSince.reset();
    for (int b = 0; b < kMouseButtons; ++b) {
        auto i = static_cast<size_t>(b);
        state.mouseDown[i] = state.mousePressedSince[i];
        state.mouseUp[i] = state.mouseReleasedSince[i];
        state.mouseHeld[i] = state.mouseNow[i] || state.mousePressedSince[i];
        state.mousePressedSince[i] = state.mouseReleasedSince[i] = false;
    }
    state.frameMouse = state.mouse;
    state.frameStick = state.stick;

    // Fingers keep their order of first contact; an ended finger shows once as Ended, then goes.
    std::vector<Touch> previous;
    // The swap keeps last frame's touches for the position deltas and leaves an empty list to
    // refill.
    previous.swap(state.touches);
    for (auto& finger : state.fingers) {
        Touch touch;
        touch.fingerId = finger.fingerId;
        touch.position = finger.position;
        auto before = std::find_if(previous.begin(), previous.end(),
                                   [&](const Touch& t) { return t.fingerId == finger.fingerId; });
        // A new contact can reuse the id of one that ended last frame. If that was lifted at x =
        // 100 and this one lands at x = 400, the delta must be 0, not 300, so began overrules the
        // match.
        bool known = before != previous.end() && !finger.began;
        touch.deltaPosition = known ? finger.position - before->position : Vector2(0.f);
        if (finger.began) {
            touch.phase = TouchPhase::Began;
        } else if (finger.ended) {
            touch.phase = TouchPhase::Ended;
        } else {
            // The comparison is exact and spans the whole frame: the smallest net shift is Moved,
            // while a finger that moves and comes back reads as Stationary.
            touch.phase = touch.deltaPosition != Vector2(0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // This is a copy, so an ended finger can leave the fingers list below and still be read as
        // Ended during the frame.
        state.touches.push_back(touch);
    }
    // A finger that began and ended inside one frame reports Began now and Ended next frame.
    std::erase_if(state.fingers, [](PendingFinger& finger) {
        if (finger.began) {
            finger.began = false;
            return false;
        }
        return !finger.down;
    });
}

}  // namespace engine
