#pragma once

#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
}

// "QuitGUI": asks before the game quits, over the home screen. Yes quits; No and the back button
// close the question.
class QuitGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    bool OnBack() override;

    engine::Ref<engine::ui::Button> yesButton;
    engine::Ref<engine::ui::Button> noButton;

protected:
    void SetUp() override;
};
