#pragma once

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

// The topmost raycast target under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vector2 screenPosition{0.f};
    // The hit on the element's plane in world space (screen pixels for an overlay canvas).
    Vector3 worldPosition{0.f};
    bool isValid() const { return gameObject != nullptr; }
};

// One pointer's state as handed to the handlers. Pointers: touches by finger id (0, 1, ...), the
// mouse as -1 (only while no finger touches). The object pointers are valid during the call only.
struct PointerEventData {
    static constexpr int kMouseId = -1;
    // The id of data made up by code (a synthetic pointer-up), not by a real pointer.
    static constexpr int kNoPointer = -100;

    int pointerId = kNoPointer;
    Vector2 position{0.f};               // screen pixels, origin bottom-left
    Vector2 delta{0.f};                  // since the previous frame
    Vector2 pressPosition{0.f};          // where the current press began
    GameObject* pointerPress = nullptr;  // the object that took the press (down or click handler)
    GameObject* pointerDrag = nullptr;   // the object that takes this press's drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins once the pointer moved the event system's drag threshold from the press; a
    // pointer-down handler may clear this to get drag events from the first pixel.
    bool useDragThreshold = true;

    bool IsSynthetic() const { return pointerId == kNoPointer; }
};

}  // namespace engine::ui
