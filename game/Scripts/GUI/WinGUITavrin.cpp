#include "game/Scripts/GUI/WinGUITavrin.h"

#include "engine/ui/Button.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

void WinGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (nextButton) nextButton->onClick.Add(this, &WinGUITavrin::NextLevel);
}

void WinGUITavrin::NextLevel()
{
    if (!isOpenning) return;
    Close(nullptr);
    if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->LoadLevel();
}
