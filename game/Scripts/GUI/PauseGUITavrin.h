#pragma once

#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
}

// The pause screen ("PauseGUI", from the match): the game's time stands still and the play count
// holds while it is open. Resume (or the back button) goes on with the match; home leaves it without
// an outcome (nothing recorded, no level event), loads the level again and opens home.
class PauseGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void Start() override;
    bool OnBack() override;

    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::ui::Button> homeButton;

protected:
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void OnResumeButtonClick();
    void OnHomeButtonClick();

    bool leaving_ = false;
};
