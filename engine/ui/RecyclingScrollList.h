#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// A row of a RecyclingScrollList that wants to hear which record it shows now.
class IRecyclableRow {
public:
    virtual ~IRecyclableRow() = default;
    virtual void BindRow(int index) = 0;
};

// A long list that keeps only the rows it can show. It sits on the viewport (give it a raycast target
// and a RectMask2D); rows are built from a template prefab under the content (default: the
// viewport's first child) and laid out in a column from the top (Vertical) or a line from the left
// (Horizontal), spacing apart (canvas units). The row size along the list is the template's.
// It keeps ceil(viewport / (row + spacing)) + 1 rows (never more than the count), and as the list
// scrolls a row that leaves the view is moved to the index coming in and bound again: onBind and
// every IRecyclableRow on the row get the record index. A row keeps its binding while its index stays
// in view. onRowCreated is raised once per row built.
// Scrolling: dragging, SetScrollPosition or ScrollTo; the position is the distance of the view's
// leading edge from the first row, clamped to [0, maxScrollPosition()].
class RecyclingScrollList : public Behaviour, public IBeginDragHandler, public IDragHandler {
public:
    enum class Layout { Vertical, Horizontal };

    void SetTemplate(PrefabRef rowTemplate) { template_ = std::move(rowTemplate); }
    RectTransform* content() const;
    void SetContent(RectTransform* content) { content_ = content; }
    Layout layout() const { return layout_; }
    void SetLayout(Layout layout);
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);

    int count() const { return count_; }
    // Sets the number of records (negative reads as 0) and binds the visible rows again.
    void SetCount(int count);
    float scrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float maxScrollPosition() const;
    // Scrolls so the row of that index (clamped) is at the leading edge, as far as the end allows.
    void ScrollTo(int index);
    // Binds every visible row again (the records changed).
    void Refresh();

    // The rows built so far (each active while it shows a record).
    std::vector<GameObject*> rows() const;
    // The row showing an index, or null when it is not in view.
    GameObject* RowForIndex(int index) const;
    // Row size along the list, known once the first row is built.
    float rowExtent() const { return rowExtent_; }

    Signal<GameObject&> onRowCreated;
    Signal<GameObject&, int> onBind;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Update() override;

private:
    struct Row {
        Ref<GameObject> object;
        int index = -1;
    };

    float ViewportExtent() const;
    float Stride() const { return rowExtent_ + spacing_; }
    void Arrange(bool rebindAll);
    bool EnsureRows(int wanted);
    void PlaceRow(Row& row) const;
    void Bind(Row& row, int index);

    PrefabRef template_;
    RectTransform* content_ = nullptr;
    Layout layout_ = Layout::Vertical;
    float spacing_ = 0.f;
    int count_ = 0;
    float scroll_ = 0.f;
    float rowExtent_ = 0.f;
    float dragStartScroll_ = 0.f;
    float lastViewport_ = -1.f;
    std::vector<Row> rows_;
};

}  // namespace engine::ui
