#include "game/Scripts/GUI/LoseGUITavrin.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

void LoseGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (reviveButton) reviveButton->onClick.Add(this, &LoseGUITavrin::OnRevive);
    if (homeButton) homeButton->onClick.Add(this, &LoseGUITavrin::OnHome);
}

void LoseGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    const bool* revive =
        initParams && !initParams->empty() ? std::any_cast<bool>(&(*initParams)[0]) : nullptr;
    canRevive = revive && *revive;
    if (reviveButton) reviveButton->gameObject().SetActive(canRevive);
    engine::Time::SetTimeScale(0.f);
}

void LoseGUITavrin::OnClose()
{
    engine::Time::SetTimeScale(1.f);
}

void LoseGUITavrin::OnRevive()
{
    if (!isOpenning || !canRevive) return;
    Close(nullptr);
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->Revive();
}

void LoseGUITavrin::OnHome()
{
    if (!isOpenning) return;
    Close(nullptr);
    if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->LoadLevel();
}
