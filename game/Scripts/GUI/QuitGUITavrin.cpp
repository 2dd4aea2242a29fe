/*
 * Wires the two answers of the quit question in SetUp: Yes acts only while the screen is open, and
 * No closes it in the same way as the back button.
 */
#include "game/Scripts/GUI/QuitGUITavrin.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"

void QuitGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (yesButton)
        yesButton->onClick.Add(this, [this] {
            if (isOpenning) engine::Application::Quit();
        });
    if (noButton)
        noButton->onClick.Add(this, [this] {
            GameEventsTavrin::PlayButtonClick();
            Close(nullptr);
        });
}

bool QuitGUITavrin::OnBack()
{
    Close(nullptr);
    return true;
}
