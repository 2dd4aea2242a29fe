#pragma once

#include "engine/core/Behaviour.h"
#include "game/DorskExtension/DevTools/SelectLevelItemData.h"

namespace engine::ui {
class Text;
}

namespace DorskExtension::DevTools {

// One cell of the level-select prototype: shows its level id.
class SelectLevelItem : public engine::Behaviour {
public:
    // Writes data.id as decimal text into levelText (nothing without a label).
    void SetUp(const SelectLevelItemData& data);

    engine::ui::Text* levelText = nullptr;
};

}  // namespace DorskExtension::DevTools
