/*
 * Builds the whole table of level ids up front and feeds it to a scroll list through two
 * callbacks. Start fills rows first, then configures the list, and sets the count last. From then
 * on the list asks for records by index, and the bind callback looks them up in rows.
 */
#include "game/DorskExtension/DevTools/SelectLevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/RecyclingScrollList.h"
#include "game/DorskExtension/DevTools/SelectLevelItemRow.h"

namespace DorskExtension::DevTools {

std::vector<ListSelectLevelItemData> SelectLevelPanel::BuildRows()
{
    std::vector<ListSelectLevelItemData> built(kRows);
    for (int r = 0; r < kRows; ++r) {
        auto& datas = built[static_cast<size_t>(r)].datas;
        for (int i = 0; i < kItemsPerRow; ++i) {
            // Odd rows count backwards: for r = 1, i = 0 the offset is 4 and the id 5 + 4 = 9, so
            // the row reads 9, 8, 7, 6, 5.
            const int offset = r % 2 == 0 ? i : kItemsPerRow - 1 - i;
            datas.push_back(SelectLevelItemData{kItemsPerRow * r + offset});
        }
    }
    return built;
}

void SelectLevelPanel::Start()
{
    if (!verticalScroll) verticalScroll = GetComponent<engine::ui::RecyclingScrollList>();
    if (!verticalScroll || !referenceObject) {
        engine::Log::Error("SelectLevelPanel: no scroll list or no row template on '" + name() + "'");
        return;
    }
    rows = BuildRows();
    verticalScroll->SetSpacing(5.f);
    verticalScroll->SetLayout(engine::ui::RecyclingScrollList::Layout::Vertical);
    verticalScroll->SetTemplate(referenceObject);
    verticalScroll->onRowCreated.Add([](engine::GameObject& row) {
        if (auto* view = row.GetComponent<SelectLevelItemRow>()) view->OnRowCreated();
    });
    // The list may sit on another object and outlive the panel.
    engine::Ref<SelectLevelPanel> self(this);
    verticalScroll->onBind.Add([self](engine::GameObject& row, int index) {
        SelectLevelPanel* panel = self.Get();
        // A destroyed panel yields null here, so a list that outlives it simply leaves the row
        // unbound.
        if (!panel || index < 0 || index >= static_cast<int>(panel->rows.size())) return;
        if (auto* view = row.GetComponent<SelectLevelItemRow>()) {
            view->BindData(panel->rows[static_cast<size_t>(index)], index);
        }
    });
    // The template, callbacks and rows must be in place before the list learns how many records
    // exist.
    verticalScroll->SetCount(static_cast<int>(rows.size()));
}

}  // namespace DorskExtension::DevTools
