/*
 * Opening home is one lambda, handed to the loading view when there is one and run at once
 * otherwise; it looks the screen controller up only when it runs.
 */
#include "game/Scripts/GUI/AppManagerTavrin.h"

#include "engine/core/Time.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/LoadingGUITavrin.h"

void AppManagerTavrin::Start()
{
    engine::Time::SetTargetFrameRate(60);
    LoadingGUITavrin* loading = LoadingGUITavrin::Ins();
    auto openHome = [] {
        if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
    };
    if (loading) {
        loading->FirstLoad(openHome);
    } else {
        openHome();
    }
}
