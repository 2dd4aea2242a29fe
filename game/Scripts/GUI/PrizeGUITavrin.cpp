#include "game/Scripts/GUI/PrizeGUITavrin.h"

#include "engine/ui/Button.h"

void PrizeGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (doneButton) doneButton->onClick.Add(this, [this] { Close(nullptr); });
}
