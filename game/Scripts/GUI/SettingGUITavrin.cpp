/*
 * Handles the two exits of the settings screen, to the store page and to home. The on-screen and
 * device back buttons share OnClickBackButton, which goes home at once or after an interstitial.
 */
#include "game/Scripts/GUI/SettingGUITavrin.h"

#include "engine/ui/Button.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

using DorskExtension::GUI::GUIController;

void SettingGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (rateUsButon) rateUsButon->onClick.Add(this, [this] { OnClickRateButton(); });
    if (backButton) backButton->onClick.Add(this, [this] { OnClickBackButton(); });
}

void SettingGUITavrin::OnEnable()
{
    leaving_ = false;
    if (MaxMediationController* ads = MaxMediationController::Ins()) ads->ShowBanner();
}

bool SettingGUITavrin::OnBack()
{
    OnClickBackButton();
    return true;
}

void SettingGUITavrin::OnClickRateButton()
{
    GameEventsTavrin::OpenStorePage();
}

void SettingGUITavrin::OnClickBackButton()
{
    if (!isOpenning || leaving_) return;
    leaving_ = true;
    // The screen may be destroyed while the interstitial runs; the Ref lets goHome notice this and
    // do nothing.
    engine::Ref<SettingGUITavrin> self(this);
    auto goHome = [self] {
        SettingGUITavrin* screen = self.Get();
        if (!screen) return;
        // Unlocks the back button for the next opening.
        screen->leaving_ = false;
        screen->Close(nullptr);
        if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
    };
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Without the data manager the way home needs no advertisement.
    if (data && data->CanShowFull()) {
        GameEventsTavrin::AfterInterstitial("close_setting", goHome);
    } else {
        goHome();
    }
}
