#pragma once

#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
}

// The win screen, in its first form: one button that goes home and loads the level that is now
// current (the next one).
class WinGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void NextLevel();

    engine::ui::Button* nextButton = nullptr;

protected:
    void SetUp() override;
};
