#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "game/DorskExtension/DevTools/ListSelectLevelItemData.h"

namespace engine::ui {
class RecyclingScrollList;
}

namespace DorskExtension::DevTools {

// A prototype level-select grid: 1800 rows of 5 ids on a recycling scroll list. Ids snake from row to
// row: row r holds 5r..5r+4, ascending on even rows and descending on odd ones.
class SelectLevelPanel : public engine::Behaviour {
public:
    static constexpr int kRows = 1800;
    static constexpr int kItemsPerRow = 5;

    void Start() override;

    // The records the panel builds.
    static std::vector<ListSelectLevelItemData> BuildRows();

    // Defaults to the RecyclingScrollList on the same object.
    engine::ui::RecyclingScrollList* verticalScroll = nullptr;
    engine::PrefabRef referenceObject;  // the row template; its root carries a SelectLevelItemRow
    std::vector<ListSelectLevelItemData> rows;
};

}  // namespace DorskExtension::DevTools
