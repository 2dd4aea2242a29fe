#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Canvas;

// The interface event system of a world: turns pointer input into pointer events on the topmost
// raycast target (see PointerHandlers.h). Reach it with EventSystem::current() or
// world.Subsystem<EventSystem>(); every canvas creates it.
//
// It runs at the start of every frame, right after the input is sampled and before any Start,
// FixedUpdate or Update, so a behaviour reading what its handlers recorded sees this frame's input.
// At the same time it settles the layout of every enabled canvas.
//
// Per pointer and frame: press (down to the first down handler, the press goes to it or, failing
// that, to the first click handler; the drag target is the first drag handler), then, if it moved,
// a move event to the element under it and the drag (begin once past dragThreshold pixels, then
// drag; a press target other than the drag target gets its pointer-up then and no click), then the
// release (up to the press target, click when released over that same target, end of drag).
// Pointers are the touches, each on its own; the mouse (left button, id -1) only while no finger
// touches.
class EventSystem : public WorldSubsystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current world's event system (created on first use).
    static EventSystem& current();

    // Pixels a pointer must move from its press before a drag begins; default 10.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels > 0.f ? pixels : 0.f; }

    // The topmost raycast target under a screen point, or an invalid result.
    RaycastResult Raycast(Vector2 screenPoint) const;
    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether that pointer (a finger id, or -1 for the mouse) is over a raycast target now.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId) const;

    // A pointer-up made by code (a control that must recentre): delivered to the first up handler
    // from target upwards. Any real pointer pressing or dragging that handler lets go of it, so its
    // later moves and its release no longer reach it. Returns the object that took it, or null.
    GameObject* SendPointerUp(GameObject& target, PointerEventData data = {});

    // Enabled canvases, bottom first (draw order).
    std::vector<Canvas*> CanvasesInSortOrder() const;

    // One pass over the pointers; run by the world at the start of each frame.
    void Process();

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // --- dispatch helpers (the event routing rules of PointerHandlers.h) ---
    // Calls method on every enabled component of target implementing Handler; true if any.
    template <class Handler>
    static bool Execute(GameObject* target, PointerEventData& data,
                        void (Handler::*method)(PointerEventData&));
    // The first object from start upwards with an enabled Handler component, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start);
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (Handler::*method)(PointerEventData&));

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool pressed = false;
        bool seen = false;  // position known (delta is meaningful)
    };

    void ProcessPointer(PointerState& state, Vector2 position, bool pressed, bool released);
    void Press(PointerState& state);
    void Drag(PointerState& state);
    void Release(PointerState& state, bool allowClick);
    void Refresh(PointerState& state);
    std::vector<Canvas*> SortedTopFirst() const;
    // The same into a list the caller keeps, so the frame's settle allocates nothing.
    void SortTopFirst(std::vector<Canvas*>& sorted) const;

    World& world_;
    int system_ = 0;
    float dragThreshold_ = 10.f;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> settling_;  // reused by every frame's settle
    std::map<int, PointerState> pointers_;
};

template <class Handler>
bool EventSystem::Execute(GameObject* target, PointerEventData& data,
                          void (Handler::*method)(PointerEventData&))
{
    if (!target) return false;
    // Collected first: a handler may add components to its object.
    std::vector<Handler*> handlers;
    for (const auto& component : target->components()) {
        auto* behaviour = ComponentCast<Behaviour>(component.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        if (auto* handler = ComponentCast<Handler>(component.get())) handlers.push_back(handler);
    }
    for (Handler* handler : handlers) {
        try {
            (handler->*method)(data);
        } catch (const std::exception& error) {
            Log::Error("EventSystem: a pointer handler on '" + target->name() + "' threw: " + error.what());
        } catch (...) {
            Log::Error("EventSystem: a pointer handler on '" + target->name() + "' threw");
        }
    }
    return !handlers.empty();
}

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* start)
{
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* behaviour = ComponentCast<Behaviour>(component.get());
            if (behaviour && !behaviour->isActiveAndEnabled()) continue;
            if (ComponentCast<Handler>(component.get())) return &t->gameObject();
        }
    }
    return nullptr;
}

template <class Handler>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                          void (Handler::*method)(PointerEventData&))
{
    GameObject* target = GetEventHandler<Handler>(start);
    if (target) Execute<Handler>(target, data, method);
    return target;
}

}  // namespace engine::ui
