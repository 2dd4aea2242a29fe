#include "game/Scripts/GUI/BackKeyTavrin.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "game/DorskExtension/GUI/GUIController.h"

void BackKeyTavrin::Update()
{
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // An advertisement on screen pauses the application and covers every screen: a press must not
    // reach the screen it hides (home would ask to quit underneath it).
    if (engine::Application::isPaused()) return;
    const auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (DorskExtension::GUI::BaseGUI* top = screens ? screens->TopOpenGUI() : nullptr) top->OnBack();
}
