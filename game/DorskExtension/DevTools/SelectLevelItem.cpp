/*
 * Prints a cell's level id as plain digits, so id 7 gives "7".
 */
#include "game/DorskExtension/DevTools/SelectLevelItem.h"

#include <string>

#include "engine/ui/Text.h"

namespace DorskExtension::DevTools {

void SelectLevelItem::SetUp(const SelectLevelItemData& data)
{
    if (levelText) levelText->SetText(std::to_string(data.id));
}

}  // namespace DorskExtension::DevTools
