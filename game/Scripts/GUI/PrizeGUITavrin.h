#pragma once

#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
}

// The prize board, in its first form: a panel with a done button.
class PrizeGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    engine::ui::Button* doneButton = nullptr;

protected:
    void SetUp() override;
};
