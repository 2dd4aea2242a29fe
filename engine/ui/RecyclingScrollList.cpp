/*
 * Shows a long list through a small pool of row objects. Changes to count, spacing or scroll
 * position all end in Arrange, which sizes and moves the content, works out the range of indices
 * in view and hands rows that fell out of it to the indices that came in. EnsureRows grows the
 * pool and Bind tells listeners which record a row now shows. Row size comes from the first row
 * built, and positions depend on it through Stride.
 */
#include "engine/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* RecyclingScrollList::content() const
{
    // The fallback is looked up on each call and not stored, so it follows whichever child is
    // first at the time.
    if (content_) return content_;
    Transform* first = transform().GetChild(0);
    return first ? ComponentCast<RectTransform>(first) : nullptr;
}

void RecyclingScrollList::SetLayout(Layout layout)
{
    layout_ = layout;
    rowExtent_ = 0.f;  // measured again along the new axis
    for (Row& row : rows_) row.index = -1;
    Arrange(true);
}

void RecyclingScrollList::SetSpacing(float spacing)
{
    spacing_ = std::isfinite(spacing) && spacing > 0.f ? spacing : 0.f;
    // Rows keep their bindings; Arrange still places each bound row again at the new stride.
    Arrange(false);
}

void RecyclingScrollList::SetCount(int count)
{
    count_ = std::max(0, count);
    Arrange(true);
}

float RecyclingScrollList::ViewportExtent() const
{
    auto* viewport = ComponentCast<RectTransform>(&transform());
    if (!viewport) return 0.f;
    Rect r = viewport->rect();
    return layout_ == Layout::Vertical ? r.height : r.width;
}

float RecyclingScrollList::maxScrollPosition() const
{
    if (count_ == 0 || rowExtent_ <= 0.f) return 0.f;
    // The last row has no gap after it. Twenty rows of 100 with spacing 10 make 20 * 110 - 10 =
    // 2190, so a 500 high viewport can scroll to 1690.
    float total = static_cast<float>(count_) * Stride() - spacing_;
    return std::max(0.f, total - ViewportExtent());
}

void RecyclingScrollList::SetScrollPosition(float position)
{
    if (!std::isfinite(position)) return;
    // Stored as given; Arrange clamps it once the content is known.
    scroll_ = position;
    Arrange(false);
}

void RecyclingScrollList::ScrollTo(int index)
{
    if (count_ == 0) return;
    if (rowExtent_ <= 0.f) Arrange(false);  // the row size is known once a row exists
    SetScrollPosition(static_cast<float>(std::clamp(index, 0, count_ - 1)) * Stride());
}

void RecyclingScrollList::Refresh()
{
    Arrange(true);
}

std::vector<GameObject*> RecyclingScrollList::rows() const
{
    std::vector<GameObject*> result;
    for (const Row& row : rows_) {
        if (GameObject* object = row.object.Get()) result.push_back(object);
    }
    return result;
}

GameObject* RecyclingScrollList::RowForIndex(int index) const
{
    for (const Row& row : rows_) {
        if (row.index == index && row.object) return row.object.Get();
    }
    return nullptr;
}

bool RecyclingScrollList::EnsureRows(int wanted)
{
    RectTransform* holder = content();
    while (static_cast<int>(rows_.size()) < wanted) {
        if (!template_ || !holder) {
            Log::Error("RecyclingScrollList: '" + name() +
                       "' has no row template or no content; no rows built");
            return false;
        }
        GameObject& object = RectTransform::Instantiate(*template_, holder);
        auto& rect = static_cast<RectTransform&>(object.transform());
        bool vertical = layout_ == Layout::Vertical;
        if (rowExtent_ <= 0.f) {
            // Measured before the anchors change below, so the template's own anchors and the
            // content's size count.
            Rect size = rect.rect();
            rowExtent_ = vertical ? size.height : size.width;
            if (rowExtent_ <= 0.f) {
                // One row per view keeps the list usable and small.
                Log::Error("RecyclingScrollList: the row template '" + template_->name + "' has no size");
                rowExtent_ = std::max(1.f, ViewportExtent());
            }
        }
        // Only the values along the list are replaced; the template's anchors, pivot and size
        // across it are kept. With both anchors on one edge, sizeDelta is the row's full size
        // along the list.
        Vector2 min = rect.anchorMin(), max = rect.anchorMax(), pivot = rect.pivot(), size = rect.sizeDelta();
        if (vertical) {
            min.y = max.y = pivot.y = 1.f;
            size.y = rowExtent_;
        } else {
            min.x = max.x = pivot.x = 0.f;
            size.x = rowExtent_;
        }
        rect.SetAnchors(min, max);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rows_.push_back(Row{Ref<GameObject>(&object), -1});
        // Raised after the row joins the pool but before it has an index, so it precedes the row's
        // first onBind.
        onRowCreated.Invoke(object);
    }
    return true;
}

void RecyclingScrollList::Arrange(bool rebindAll)
{
    // Rows whose object is gone are dropped first, so the code below can dereference each
    // remaining one.
    std::erase_if(rows_, [](const Row& row) { return !row.object; });
    RectTransform* holder = content();
    if (!holder) return;
    if (count_ > 0 && rowExtent_ <= 0.f && !EnsureRows(1)) return;

    float viewport = ViewportExtent();
    lastViewport_ = viewport;
    float stride = Stride();
    float total = count_ > 0 ? static_cast<float>(count_) * stride - spacing_ : 0.f;
    scroll_ = Clamp(scroll_, 0.f, maxScrollPosition());
    if (layout_ == Layout::Vertical) {
        holder->SetAnchors(Vector2(0.f, 1.f), Vector2(1.f, 1.f));
        holder->SetPivot(Vector2(0.5f, 1.f));
        holder->SetSizeDelta(Vector2(0.f, total));
        // The content hangs from the top of the viewport, so a positive y lifts it and reveals
        // later rows.
        holder->SetAnchoredPosition(Vector2(0.f, scroll_));
    } else {
        holder->SetAnchors(Vector2(0.f, 0.f), Vector2(0.f, 1.f));
        holder->SetPivot(Vector2(0.f, 0.5f));
        holder->SetSizeDelta(Vector2(total, 0.f));
        holder->SetAnchoredPosition(Vector2(-scroll_, 0.f));
    }

    int pool = 0;
    if (count_ > 0) {
        // The extra row covers a view that cuts rows at both ends. A viewport of 500 with stride
        // 110 fits ceil(4.55) = 5, so the pool is 6.
        int fit = viewport > 0.f ? static_cast<int>(std::ceil(viewport / stride)) : 0;
        pool = std::min(count_, fit + 1);
        if (!EnsureRows(pool)) pool = static_cast<int>(rows_.size());
    }
    // Clamping keeps the whole pool within the count. With 20 rows and a pool of 6, scroll 250
    // gives first = 2, while scroll 1690 gives 15, lowered to 14.
    int first = pool > 0 ? std::clamp(static_cast<int>(std::floor(scroll_ / stride)), 0, count_ - pool) : 0;

    // Rows already showing an index that stays in view keep it; the others take the new indices.
    std::vector<bool> covered(static_cast<size_t>(pool), false);
    // These pointers go into rows_, so rows_ must not grow or shrink until they are used up; that
    // is why EnsureRows runs earlier.
    std::vector<Row*> free;
    for (Row& row : rows_) {
        // When first goes from 2 to 3 with a pool of 6, the rows showing 3 to 7 stay and the row
        // that showed 2 is freed for index 8.
        bool keep = !rebindAll && row.index >= first && row.index < first + pool &&
                    !covered[static_cast<size_t>(row.index - first)];
        if (keep) {
            covered[static_cast<size_t>(row.index - first)] = true;
        } else {
            row.index = -1;
            free.push_back(&row);
        }
    }
    size_t nextFree = 0;
    for (int slot = 0; slot < pool; ++slot) {
        if (covered[static_cast<size_t>(slot)] || nextFree >= free.size()) continue;
        Row& row = *free[nextFree++];
        row.object->SetActive(true);
        Bind(row, first + slot);
    }
    // Spare rows are hidden, not destroyed, and serve again when the pool grows.
    for (; nextFree < free.size(); ++nextFree) free[nextFree]->object->SetActive(false);
    for (Row& row : rows_) {
        if (row.index >= 0) PlaceRow(row);
    }
}

void RecyclingScrollList::PlaceRow(Row& row) const
{
    auto& rect = static_cast<RectTransform&>(row.object->transform());
    // The row's pivot is on its leading edge, so index 3 at stride 110 sits at y = -330 in a
    // vertical list.
    float along = static_cast<float>(row.index) * Stride();
    Vector2 position = rect.anchoredPosition();
    if (layout_ == Layout::Vertical) {
        position.y = -along;
    } else {
        position.x = along;
    }
    rect.SetAnchoredPosition(position);
}

void RecyclingScrollList::Bind(Row& row, int index)
{
    // Set before PlaceRow, which reads it; listeners then find the row already in position.
    row.index = index;
    GameObject& object = *row.object;
    PlaceRow(row);
    onBind.Invoke(object, index);
    for (IRecyclableRow* bindable : object.GetComponents<IRecyclableRow>()) bindable->BindRow(index);
}

void RecyclingScrollList::OnBeginDrag(PointerEventData&)
{
    dragStartScroll_ = scroll_;
}

void RecyclingScrollList::OnDrag(PointerEventData& data)
{
    auto* viewport = ComponentCast<RectTransform>(&transform());
    Vector2 now, press;
    if (!viewport || !viewport->ScreenPointToLocalPoint(data.position, now) ||
        !viewport->ScreenPointToLocalPoint(data.pressPosition, press)) {
        return;
    }
    // Measured from the press point in viewport space, which does not scroll with the content.
    // Each event recomputes from dragStartScroll_, so clamping at an end adds no drift.
    Vector2 moved = now - press;
    // Finger up (or left) brings later rows into view.
    SetScrollPosition(dragStartScroll_ + (layout_ == Layout::Vertical ? moved.y : -moved.x));
}

void RecyclingScrollList::Update()
{
    // lastViewport_ starts at -1, which no extent of zero or more matches, so the first Update
    // arranges the list.
    if (ViewportExtent() != lastViewport_) Arrange(false);
}

}  // namespace engine::ui
