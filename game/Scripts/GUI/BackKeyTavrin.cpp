#include "game/Scripts/GUI/BackKeyTavrin.h"

#include "engine/core/Input.h"
#include "game/DorskExtension/GUI/GUIController.h"

void BackKeyTavrin::Update()
{
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    const auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (DorskExtension::GUI::BaseGUI* top = screens ? screens->TopOpenGUI() : nullptr) top->OnBack();
}
