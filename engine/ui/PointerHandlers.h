#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// The pointer events a component can take, by implementing the matching interface. The event system
// delivers each event to the first object, from the one under the pointer up through its
// ancestors, that has an enabled component implementing it; all such components on that object are
// called. Drag events go to the object found when the press began, pointer-up to the one that took
// the press, click only when the release is over the element that took the press.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Every frame the pointer moves, to the element under it (pressed or not: a finger, or the mouse).
class IPointerMoveHandler {
public:
    virtual ~IPointerMoveHandler() = default;
    virtual void OnPointerMove(PointerEventData& data) = 0;
};

}  // namespace engine::ui
