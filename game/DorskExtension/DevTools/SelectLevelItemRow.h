#pragma once

#include "engine/core/Behaviour.h"
#include "game/DorskExtension/DevTools/ListSelectLevelItemData.h"

namespace engine {
class Transform;
}

namespace DorskExtension::DevTools {

// A row view of the level-select prototype's scroll list. Its items are not filled in: binding only
// logs the record's item count and marks the row initialised.
class SelectLevelItemRow : public engine::Behaviour {
public:
    // Called once when the scroll list builds the row: records the rectangle's size.
    void OnRowCreated();
    // Called whenever the scroll list shows a record in this row.
    void BindData(const ListSelectLevelItemData& data, int index);
    // The row's own set-up; left empty in the prototype.
    void SetUp() {}

    engine::Transform* selectLevelItemParent = nullptr;
    float CurrentHeight = 0.f;
    float CurrentWidth = 0.f;
    bool isInit = false;
    int boundIndex = -1;
};

}  // namespace DorskExtension::DevTools
