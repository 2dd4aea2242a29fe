#pragma once

#include <cstdint>

namespace DorskExtension::DevTools {

// One cell of the level-select prototype.
struct SelectLevelItemData {
    int32_t id = 0;
};

}  // namespace DorskExtension::DevTools
