/*
 * Places the active RectTransform children again on every late update, so showing, hiding or
 * adding a child reflows the grid without a call from outside.
 */
#include "content/screens/PageGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content::screens {

void PageGrid::LateUpdate()
{
    const engine::Vector2 step = cellSize + spacing;
    // This is the centre of the first cell: the default step is 330 by 360, giving (-330, 180) for
    // 3 columns and 2 rows.
    const engine::Vector2 origin{-step.x * static_cast<float>(columns - 1) * 0.5f,
                                 step.y * static_cast<float>(rows - 1) * 0.5f};
    int index = 0;
    engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::Transform* child = self.GetChild(i);
        if (!child->gameObject().activeSelf()) continue;
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(child);
        if (!rect) continue;
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // With 3 columns, index 4 gives column 1, row 1. columns must not be zero, and children
        // beyond rows * columns continue below the grid.
        rect->SetAnchoredPosition(
            {origin.x + step.x * static_cast<float>(index % columns), origin.y - step.y * static_cast<float>(index / columns)});
        ++index;
    }
}

}  // namespace content::screens
