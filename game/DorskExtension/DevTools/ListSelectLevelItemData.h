#pragma once

#include <vector>

#include "game/DorskExtension/DevTools/SelectLevelItemData.h"

namespace DorskExtension::DevTools {

// One row's record of the level-select prototype.
struct ListSelectLevelItemData {
    std::vector<SelectLevelItemData> datas;
};

}  // namespace DorskExtension::DevTools
