/*
 * Turns touches and the mouse into interface events once per frame, before the behaviours run.
 * Process settles the layout, then takes each pointer's stored state through ProcessPointer, which
 * raycasts the registered canvases and moves on to Press, Drag and Release. Handlers run in the
 * middle of these steps and may change the targets, so press and drag objects are kept in the
 * state, fetched with Get() and checked for null. Refresh copies them into the event data that
 * handlers receive, so it has to run after they change and before the next dispatch.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The raycast target graphic of the node under the point, or null.
Graphic* HitGraphic(const Canvas::Node& node, Vector2 screen, Vector2& local)
{
    if (!node.blocksRaycasts) return nullptr;
    Graphic* target = nullptr;
    // The first enabled raycast target in component order stands for the whole object.
    for (const auto& component : node.rect->gameObject().components()) {
        auto* graphic = ComponentCast<Graphic>(component.get());
        if (graphic && graphic->enabled() && graphic->raycastTarget()) {
            target = graphic;
            break;
        }
    }
    if (!target) return nullptr;
    // Also fills in the local point, which MakeResult later needs for the world position.
    if (!RectTransform::ScreenPointToPlane(node.world, screen, local) || !node.localRect.Contains(local))
        return nullptr;
    if (!node.InsideClip(screen)) return nullptr;
    return target;
}

RaycastResult MakeResult(const Canvas::Node& node, Graphic& graphic, Canvas& canvas, Vector2 screen,
                         Vector2 local)
{
    RaycastResult result;
    result.gameObject = &node.rect->gameObject();
    result.graphic = &graphic;
    result.canvas = &canvas;
    result.screenPosition = screen;
    // The w of 1 makes the matrix's translation apply to the point.
    result.worldPosition = Vector3(node.world * Vector4(local, 0.f, 1.f));
    return result;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world)
{
    // At the start of the frame, right after the input is sampled, so every behaviour sees this
    // frame's clicks.
    system_ = world_.AddSystem(FramePhase::FrameStart, [this] { Process(); });
}

EventSystem::~EventSystem()
{
    // The registered callback captures this, so it must be gone before the object is.
    world_.RemoveSystem(system_);
}

EventSystem& EventSystem::current()
{
    return World::Get().Subsystem<EventSystem>();
}

void EventSystem::Register(Canvas& canvas)
{
    // A second registration is ignored; a duplicate would be walked and reported twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas)
{
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> EventSystem::SortedTopFirst() const
{
    std::vector<Canvas*> sorted;
    SortTopFirst(sorted);
    return sorted;
}

void EventSystem::SortTopFirst(std::vector<Canvas*>& sorted) const
{
    // Reuses the vector's capacity, so the list Process keeps between frames stops allocating once
    // it has grown.
    sorted.assign(canvases_.begin(), canvases_.end());
    const auto above = [](const Canvas* a, const Canvas* b) {
        // Orders 5, 0 and 0 with serials 1, 2 and 3 sort to serials 1, 3, 2: higher order first,
        // then the canvas enabled later.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->enableSerial() > b->enableSerial();
    };
    // Insertion sort: stable like std::stable_sort, without its buffer, for a handful of canvases.
    for (size_t i = 1; i < sorted.size(); ++i) {
        Canvas* canvas = sorted[i];
        size_t j = i;
        for (; j > 0 && above(canvas, sorted[j - 1]); --j) sorted[j] = sorted[j - 1];
        sorted[j] = canvas;
    }
}

std::vector<Canvas*> EventSystem::CanvasesInSortOrder() const
{
    std::vector<Canvas*> sorted = SortedTopFirst();
    std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) const
{
    for (Canvas* canvas : SortedTopFirst()) {
        RaycastResult top;
        // Later in draw order is on top, so the last hit of the walk wins.
        canvas->Walk([&](const Canvas::Node& node) {
            Vector2 local;
            if (Graphic* graphic = HitGraphic(node, screenPoint, local)) {
                top = MakeResult(node, *graphic, *canvas, screenPoint, local);
            }
        });
        // A hit on a higher canvas ends the search, so lower canvases are not walked at all.
        if (top.isValid()) return top;
    }
    return {};
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    std::vector<RaycastResult> all;
    for (Canvas* canvas : SortedTopFirst()) {
        std::vector<RaycastResult> inCanvas;
        canvas->Walk([&](const Canvas::Node& node) {
            Vector2 local;
            if (Graphic* graphic = HitGraphic(node, screenPoint, local)) {
                inCanvas.push_back(MakeResult(node, *graphic, *canvas, screenPoint, local));
            }
        });
        // The walk collects from bottom to top, so each canvas's hits are appended in reverse. The
        // whole list then runs from topmost to lowest, and its first entry matches what Raycast
        // returns.
        all.insert(all.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return all;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    // Casts again at the present position instead of reading stored pointer state. A finger that
    // is not among the current touches yields false.
    if (pointerId == PointerEventData::kMouseId) return Raycast(Input::mousePosition()).isValid();
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == pointerId) return Raycast(touch.position).isValid();
    }
    return false;
}

GameObject* EventSystem::SendPointerUp(GameObject& target, PointerEventData data)
{
    // The handler that took the event may be on another object than the target, so both are
    // compared below. The data is a copy, so changes handlers make to it do not reach the stored
    // pointers.
    GameObject* took = ExecuteHierarchy<IPointerUpHandler>(&target, data, &IPointerUpHandler::OnPointerUp);
    for (auto& [id, state] : pointers_) {
        GameObject* press = state.press.Get();
        GameObject* drag = state.drag.Get();
        if (press && (press == took || press == &target)) {
            // The pointer itself stays pressed, but without a press object its later Release
            // cannot click.
            state.press = nullptr;
            state.data.eligibleForClick = false;
        }
        if (drag && (drag == took || drag == &target)) {
            // With dragging cleared as well, Release sends no OnEndDrag for this drag.
            state.drag = nullptr;
            state.data.dragging = false;
        }
        Refresh(state);
    }
    return took;
}

void EventSystem::Process()
{
    // Settles every element's layout for the frame, even with no pointer about.
    SortTopFirst(settling_);
    for (Canvas* canvas : settling_) canvas->SettleLayout();

    const std::vector<Touch>& touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& touch : touches) {
            // Creates the state when the finger is first met.
            PointerState& state = pointers_[touch.fingerId];
            state.data.pointerId = touch.fingerId;
            bool began = touch.phase == TouchPhase::Began;
            bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            if (began && state.pressed) Release(state, false);  // an end we never saw
            // A cancelled touch is not passed on as released, so it is still pressed afterwards
            // and the next line lets it go.
            ProcessPointer(state, touch.position, began, ended && touch.phase == TouchPhase::Ended);
            if (ended && state.pressed) Release(state, false);  // cancelled: no click
            // Forgetting the finger means a later touch with the same id starts unseen, with a
            // zero delta.
            if (ended) pointers_.erase(touch.fingerId);
        }
    }
    // Fingers that vanished without an end (input reset) let go without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        int id = it->first;
        // The mouse entry outlives frames with touches; the mouse branch below settles its press
        // once they are gone.
        bool alive =
            id == PointerEventData::kMouseId ||
            std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (alive) {
            ++it;
            continue;
        }
        // Release comes before the erase, while the state its handlers are given still exists.
        if (it->second.pressed) Release(it->second, false);
        it = pointers_.erase(it);
    }
    // The mouse is read just in frames without touches, so a touch that is also reported as a
    // mouse does not act twice.
    if (touches.empty()) {
        PointerState& mouse = pointers_[PointerEventData::kMouseId];
        mouse.data.pointerId = PointerEventData::kMouseId;
        bool down = Input::GetMouseButtonDown(0);
        bool up = Input::GetMouseButtonUp(0);
        // A new press while the old one still counts as held means its release was missed; end
        // that one without a click.
        if (down && mouse.pressed) Release(mouse, false);
        ProcessPointer(mouse, Input::mousePosition(), down, up);
        // Catches a button that went up unnoticed, for example during a frame with touches.
        if (mouse.pressed && !Input::GetMouseButton(0)) Release(mouse, false);
    }
}

void EventSystem::ProcessPointer(PointerState& state, Vector2 position, bool pressed, bool released)
{
    PointerEventData& data = state.data;
    const bool firstSeen = !state.seen;
    // The first sighting has no earlier position, so its delta is zero rather than a jump from the
    // default position.
    Vector2 delta = state.seen ? position - data.position : Vector2(0.f);
    state.seen = true;
    data.position = position;
    data.delta = delta;
    const bool moved = delta != Vector2(0.f);
    // A pointer resting unpressed sends nothing, so its hit is looked up again only once it moves,
    // presses or lets go (a mouse left alone costs no walk through the canvases every frame).
    if (firstSeen || moved || pressed || released || state.pressed)
        data.pointerCurrentRaycast = Raycast(position);
    // Press, movement and release are handled in this order, so a press and release within one
    // frame can still make a click.
    if (pressed) Press(state);
    if (moved) {
        Refresh(state);
        ExecuteHierarchy<IPointerMoveHandler>(data.pointerCurrentRaycast.gameObject, data,
                                              &IPointerMoveHandler::OnPointerMove);
        Drag(state);
    }
    if (released && state.pressed) Release(state, true);
}

void EventSystem::Press(PointerState& state)
{
    PointerEventData& data = state.data;
    data.pressPosition = data.position;
    // Keeps the hit at the moment of pressing, while pointerCurrentRaycast moves on with the
    // pointer.
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.eligibleForClick = true;
    data.dragging = false;
    // Reset before OnPointerDown is sent, so a handler can switch the threshold off for this
    // press.
    data.useDragThreshold = true;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    state.pressed = true;
    state.press = nullptr;
    state.drag = nullptr;
    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, data, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not presses still has to be remembered, or Release would
    // have nothing to click.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    state.press = press;
    // Looked up separately from the press, so a button and the scroll view around it can both be
    // candidates for one pointer.
    state.drag = GetEventHandler<IDragHandler>(hit);
    Refresh(state);
}

void EventSystem::Drag(PointerState& state)
{
    PointerEventData& data = state.data;
    if (!state.pressed || !state.drag) return;
    if (!data.dragging) {
        // Measured from where the press began, not per frame: with a threshold of 10, two moves of
        // 6 in one direction start the drag on the second, at 12.
        if (data.useDragThreshold && glm::length(data.position - data.pressPosition) < dragThreshold_) return;
        Refresh(state);
        Execute<IBeginDragHandler>(state.drag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so OnBeginDrag still sees dragging as false.
        data.dragging = true;
    }
    GameObject* press = state.press.Get();
    // When one object takes both press and drag, it keeps its press and may still be clicked on
    // release.
    if (press && press != state.drag.Get()) {
        // The press turned into a drag of something else (a button inside a scroll view).
        Refresh(state);
        Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        // Cleared so that neither later drag steps nor Release send this object another
        // OnPointerUp.
        state.press = nullptr;
    }
    Refresh(state);
    // Fetched again because the handlers called above may have removed the object or ended the
    // drag.
    if (GameObject* drag = state.drag.Get()) Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerState& state, bool allowClick)
{
    PointerEventData& data = state.data;
    Refresh(state);
    GameObject* press = state.press.Get();
    Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
    // Resolved from what is under the pointer now, so pressing a button and sliding off it before
    // letting go gives no click.
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject);
    if (allowClick && press && press == clickTarget && data.eligibleForClick) {
        Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
    }
    // A drag that stayed below the threshold had no OnBeginDrag, so it gets no OnEndDrag.
    if (data.dragging) {
        if (GameObject* drag = state.drag.Get())
            Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
    }
    // Reset after the handlers have run, so that OnPointerUp, OnPointerClick and OnEndDrag still
    // see the press and drag as they were.
    state.pressed = false;
    state.press = nullptr;
    state.drag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
    Refresh(state);
}

void EventSystem::Refresh(PointerState& state)
{
    // Handlers read these plain pointers, which become null once the state no longer yields an
    // object.
    state.data.pointerPress = state.press.Get();
    state.data.pointerDrag = state.drag.Get();
}

}  // namespace engine::ui
