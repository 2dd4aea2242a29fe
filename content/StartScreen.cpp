/*
 * Runs a coroutine that waits for the data store to settle, then asks the GUI controller for the
 * home screen.
 */
#include "content/StartScreen.h"

#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

namespace content {

void StartScreen::Start()
{
    StartCoroutine(OpenHome());
}

engine::Routine StartScreen::OpenHome()
{
    // A missing store or a load error also ends the wait, so a failure cannot leave it hanging.
    auto settled = [] {
        const DataManagerTavrin* data = DataManagerTavrin::Ins();
        return !data || data->IsDataLoaded() || !data->LoadError().empty();
    };
    co_await engine::WaitUntil(settled);
    // Fetched again, as the store may have gone during the wait.
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data || !data->IsDataLoaded()) co_return;
    if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
}

}  // namespace content
