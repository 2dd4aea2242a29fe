#pragma once

#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
}

// The settings screen ("SettingGUI", from home): the on/off switches, a rate button that opens the
// store page, and the way back home (through an interstitial from the fourth level on).
class SettingGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void OnEnable() override;
    bool OnBack() override;

    engine::Ref<engine::ui::Button> rateUsButon;
    engine::Ref<engine::ui::Button> backButton;

protected:
    void SetUp() override;

private:
    void OnClickBackButton();
    void OnClickRateButton();

    // A back tap waiting for its interstitial: another one does nothing.
    bool leaving_ = false;
};
