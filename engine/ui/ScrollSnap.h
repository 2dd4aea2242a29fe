#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// A paged scroll view. It sits on the viewport (give it a raycast target and a RectMask2D); every
// active child of content is one page, laid out side by side (Horizontal, left to right) or stacked
// (Vertical, top to bottom), each the size of the viewport. Pages are laid out again every frame and
// on every call, so adding, moving or hiding pages needs nothing else.
// A drag moves the content with the finger (clamped to the first and last page). On release, a drag
// longer than swipeThreshold (canvas units, default 100) goes one page on in the drag's direction
// from the page where it began, anything shorter settles on the nearest page. Page changes animate
// over transitionDuration seconds of real time (default 0.25; runs at time scale 0).
class ScrollSnap : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class Direction { Horizontal, Vertical };

    // Default: the first child of the viewport.
    RectTransform* content() const;
    void SetContent(RectTransform* content) { content_ = content; }
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }
    float swipeThreshold() const { return swipeThreshold_; }
    void SetSwipeThreshold(float threshold) { swipeThreshold_ = threshold > 0.f ? threshold : 0.f; }
    float transitionDuration() const { return transitionDuration_; }
    void SetTransitionDuration(float seconds) { transitionDuration_ = seconds > 0.f ? seconds : 0.f; }

    int CurrentPage() const { return currentPage_; }
    int pageCount() const;
    std::vector<GameObject*> pages() const;
    // The scroll distance of the content from page 0 (canvas units).
    float scrollOffset() const { return offset_; }
    bool isMoving() const { return moving_; }

    // Animates to a page (clamped to the pages there are).
    void GoToScreen(int page);
    void NextScreen() { GoToScreen(currentPage_ + 1); }
    void PreviousScreen() { GoToScreen(currentPage_ - 1); }
    // Jumps to page 0 at once, after laying out the pages as they are now.
    void ResetToPageZero();

    // Raised with the new page whenever the current page changes.
    Signal<int> onPageChange;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Start() override;
    void Update() override;

    // Lays the pages and the content out for the current viewport size and offset.
    void Relayout();

private:
    float PageExtent() const;
    float MaxOffset() const;
    float DragDistance(const PointerEventData& data) const;
    void SetPage(int page);
    void ApplyOffset();

    RectTransform* content_ = nullptr;
    Direction direction_ = Direction::Horizontal;
    float swipeThreshold_ = 100.f;
    float transitionDuration_ = 0.25f;
    int currentPage_ = 0;
    float offset_ = 0.f;
    bool dragging_ = false;
    float dragStartOffset_ = 0.f;
    int dragStartPage_ = 0;
    bool moving_ = false;
    float animFrom_ = 0.f;
    float animTo_ = 0.f;
    float animTime_ = 0.f;
};

}  // namespace engine::ui
