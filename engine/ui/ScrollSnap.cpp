/*
 * Pages through the active children of a content element, one viewport-sized page at a time.
 * Relayout sizes and places the pages and the content, and runs every frame from Update, so
 * changed pages or a resized viewport are picked up. offset_ is the distance scrolled from page
 * zero; a drag or an animation owns it while dragging_ or moving_ is set, otherwise it follows
 * currentPage_. GoToScreen changes page, and OnEndDrag picks its target.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

float EaseOutCubic(float t)
{
    // Fast at first, slow at the end: t = 0.5 already gives 0.875.
    float u = 1.f - t;
    return 1.f - u * u * u;
}

}  // namespace

RectTransform* ScrollSnap::content() const
{
    if (content_) return content_;
    Transform* first = transform().GetChild(0);
    return first ? ComponentCast<RectTransform>(first) : nullptr;
}

std::vector<GameObject*> ScrollSnap::pages() const
{
    std::vector<GameObject*> result;
    RectTransform* holder = content();
    if (!holder) return result;
    for (Transform* child : holder->children()) {
        // Inactive children take no slot, so page numbers count active pages only and shift when
        // one is toggled.
        if (child->gameObject().activeSelf() && ComponentCast<RectTransform>(child)) {
            result.push_back(&child->gameObject());
        }
    }
    return result;
}

int ScrollSnap::pageCount() const
{
    return static_cast<int>(pages().size());
}

float ScrollSnap::PageExtent() const
{
    auto* viewport = ComponentCast<RectTransform>(&transform());
    if (!viewport) return 0.f;
    Rect r = viewport->rect();
    return direction_ == Direction::Horizontal ? r.width : r.height;
}

float ScrollSnap::MaxOffset() const
{
    // The offset at which the last page fills the view: three pages of 400 give 800, and no pages
    // give 0.
    return std::max(0, pageCount() - 1) * PageExtent();
}

void ScrollSnap::Relayout()
{
    RectTransform* holder = content();
    if (!holder) return;
    float extent = PageExtent();
    auto list = pages();
    int count = static_cast<int>(list.size());
    bool horizontal = direction_ == Direction::Horizontal;
    for (int i = 0; i < count; ++i) {
        auto& page = static_cast<RectTransform&>(list[static_cast<size_t>(i)]->transform());
        // Pages are placed by their centre. With an extent of 400, page 1 is centred at 600 and
        // spans 400 to 800.
        float along = (static_cast<float>(i) + 0.5f) * extent;
        if (horizontal) {
            page.SetAnchors(Vector2(0.f, 0.f), Vector2(0.f, 1.f));
            page.SetPivot(Vector2(0.5f));
            page.SetSizeDelta(Vector2(extent, 0.f));
            page.SetAnchoredPosition(Vector2(along, 0.f));
        } else {
            page.SetAnchors(Vector2(0.f, 1.f), Vector2(1.f, 1.f));
            page.SetPivot(Vector2(0.5f));
            page.SetSizeDelta(Vector2(0.f, extent));
            page.SetAnchoredPosition(Vector2(0.f, -along));
        }
    }
    // The content may be resized after its pages, because they keep their anchoredPosition and
    // correct localPosition on the next layout read.
    if (horizontal) {
        holder->SetAnchors(Vector2(0.f, 0.f), Vector2(0.f, 1.f));
        holder->SetPivot(Vector2(0.f, 0.5f));
        holder->SetSizeDelta(Vector2(static_cast<float>(count) * extent, 0.f));
    } else {
        holder->SetAnchors(Vector2(0.f, 1.f), Vector2(1.f, 1.f));
        holder->SetPivot(Vector2(0.5f, 1.f));
        holder->SetSizeDelta(Vector2(0.f, static_cast<float>(count) * extent));
    }
    // When pages disappear, the current page falls back to the last one left and listeners are
    // told. With no pages left, the number is kept.
    if (currentPage_ >= count && count > 0) SetPage(count - 1);
    // At rest the offset is derived from the page, so a resized viewport stays aligned to it.
    if (!dragging_ && !moving_) offset_ = static_cast<float>(currentPage_) * extent;
    offset_ = Clamp(offset_, 0.f, MaxOffset());
    ApplyOffset();
}

void ScrollSnap::ApplyOffset()
{
    RectTransform* holder = content();
    if (!holder) return;
    holder->SetAnchoredPosition(direction_ == Direction::Horizontal ? Vector2(-offset_, 0.f)
                                                                    : Vector2(0.f, offset_));
}

void ScrollSnap::SetPage(int page)
{
    if (page == currentPage_) return;
    currentPage_ = page;
    onPageChange.Invoke(currentPage_);
}

void ScrollSnap::GoToScreen(int page)
{
    // Brings currentPage_ and offset_ up to date before they are used. A running animation keeps
    // its offset here, so a new call continues from the point reached.
    Relayout();
    int count = pageCount();
    page = count > 0 ? std::clamp(page, 0, count - 1) : 0;
    // Listeners hear of the new page when the move starts, not when it arrives.
    SetPage(page);
    animFrom_ = offset_;
    animTo_ = static_cast<float>(page) * PageExtent();
    animTime_ = 0.f;
    moving_ = transitionDuration_ > 0.f && animFrom_ != animTo_;
    if (!moving_) {
        offset_ = animTo_;
        ApplyOffset();
    }
}

void ScrollSnap::ResetToPageZero()
{
    // Both flags must be cleared before Relayout, which takes the offset from currentPage_ only
    // when neither is set.
    moving_ = false;
    dragging_ = false;
    SetPage(0);
    offset_ = 0.f;
    Relayout();
}

float ScrollSnap::DragDistance(const PointerEventData& data) const
{
    // Positive towards the next page: finger to the left, or upwards for a vertical view.
    auto* viewport = ComponentCast<RectTransform>(&transform());
    // Both points are converted to viewport space, so the distance is in the same units as offset_
    // whatever the canvas scale.
    Vector2 now, press;
    if (!viewport || !viewport->ScreenPointToLocalPoint(data.position, now) ||
        !viewport->ScreenPointToLocalPoint(data.pressPosition, press)) {
        return 0.f;
    }
    Vector2 moved = now - press;
    return direction_ == Direction::Horizontal ? -moved.x : moved.y;
}

void ScrollSnap::OnBeginDrag(PointerEventData&)
{
    // dragging_ stays false here, so the OnDrag and OnEndDrag calls that follow do nothing.
    if (!CanvasGroup::EffectiveInteractable(gameObject())) return;  // a closing screen
    Relayout();
    dragging_ = true;
    moving_ = false;
    dragStartOffset_ = offset_;
    // If an animation was caught midway, this is already the page it was heading for.
    dragStartPage_ = currentPage_;
}

void ScrollSnap::OnDrag(PointerEventData& data)
{
    if (!dragging_) return;
    offset_ = Clamp(dragStartOffset_ + DragDistance(data), 0.f, MaxOffset());
    ApplyOffset();
}

void ScrollSnap::OnEndDrag(PointerEventData& data)
{
    if (!dragging_) return;
    dragging_ = false;
    float distance = DragDistance(data);
    int target;
    // A swipe turns one page at most, however far it went. GoToScreen clamps a target before the
    // first or after the last page.
    if (distance > swipeThreshold_) {
        target = dragStartPage_ + 1;
    } else if (distance < -swipeThreshold_) {
        target = dragStartPage_ - 1;
    } else {
        float extent = PageExtent();
        // A shorter drag settles on the nearest page: offset 650 with pages of 400 is 1.625, which
        // rounds to 2.
        target = extent > 0.f ? static_cast<int>(std::lround(offset_ / extent)) : 0;
    }
    GoToScreen(target);
}

void ScrollSnap::Start()
{
    Relayout();
}

void ScrollSnap::Update()
{
    if (moving_) {
        // Unscaled time keeps the animation running while game time is slowed or stopped.
        animTime_ += Time::unscaledDeltaTime();
        float t = transitionDuration_ > 0.f ? Clamp01(animTime_ / transitionDuration_) : 1.f;
        offset_ = Lerp(animFrom_, animTo_, EaseOutCubic(t));
        // Cleared before Relayout, which then sets the offset to the exact page start, even if the
        // viewport was resized during the move.
        if (t >= 1.f) moving_ = false;
    }
    Relayout();
}

}  // namespace engine::ui
