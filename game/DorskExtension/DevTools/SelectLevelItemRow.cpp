/*
 * Stores a row's size when it is built, then remembers which record it shows on each binding.
 */
#include "game/DorskExtension/DevTools/SelectLevelItemRow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace DorskExtension::DevTools {

void SelectLevelItemRow::OnRowCreated()
{
    // On a plain transform the cast gives null and both sizes stay as they were.
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&transform())) {
        CurrentHeight = rect->rect().height;
        CurrentWidth = rect->rect().width;
    }
}

void SelectLevelItemRow::BindData(const ListSelectLevelItemData& data, int index)
{
    engine::Log::Info(std::to_string(data.datas.size()));
    boundIndex = index;
    isInit = true;
}

}  // namespace DorskExtension::DevTools
