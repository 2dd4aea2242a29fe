/*
 * Holds the match while the pause screen is open and lets the player resume or go home. OnOpen
 * stops the game's time and the play countdown and OnClose starts both again, so either way out
 * has to go through Close. Going home quits the match first and loads the level again after
 * closing.
 */
#include "game/Scripts/GUI/PauseGUITavrin.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

using DorskExtension::GUI::GUIController;

namespace {

// Null without a screen controller or when the match screen is missing or of another type, so
// callers have to test the result.
GamePlayGUITavrin* MatchScreen()
{
    GUIController* screens = GUIController::Ins();
    return screens ? dynamic_cast<GamePlayGUITavrin*>(screens->GetGUI(GUINamesTavrin::GamePlay)) : nullptr;
}

}  // namespace

void PauseGUITavrin::Start()
{
    if (resumeButton) resumeButton->onClick.Add(this, [this] { OnResumeButtonClick(); });
    if (homeButton) homeButton->onClick.Add(this, [this] { OnHomeButtonClick(); });
}

void PauseGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    leaving_ = false;
    // The slide-in runs on real time.
    engine::Time::SetTimeScale(0.f);
    if (GamePlayGUITavrin* hud = MatchScreen()) hud->PausePlayCountDown();
}

void PauseGUITavrin::OnClose()
{
    engine::Time::SetTimeScale(1.f);
    if (GamePlayGUITavrin* hud = MatchScreen()) hud->ContinuePlayCountDown();
}

bool PauseGUITavrin::OnBack()
{
    OnResumeButtonClick();
    return true;
}

void PauseGUITavrin::OnResumeButtonClick()
{
    // leaving_ blocks resume as well: once home is chosen, the match cannot go on while an
    // advertisement is still up.
    if (!isOpenning || leaving_) return;
    Close(nullptr);
}

void PauseGUITavrin::OnHomeButtonClick()
{
    if (!isOpenning || leaving_) return;
    leaving_ = true;
    engine::Ref<PauseGUITavrin> self(this);
    // This may run only after an advertisement, so it reaches the screen through a Ref and looks
    // up the match when it runs rather than at the click.
    auto goHome = [self] {
        PauseGUITavrin* pause = self.Get();
        if (!pause) return;
        // The match ends here without an outcome, before the close lets its count run again.
        GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
        if (match) match->QuitMatch();
        pause->Close(nullptr);
        if (match) match->LoadLevel();
        if (GUIController* screens = GUIController::Ins()) {
            screens->ShowGUI(GUINamesTavrin::Home);
            screens->HideGUI(GUINamesTavrin::GamePlay);
        }
    };
    // The capping of the ad controller applies; the level does not matter here.
    if (MaxMediationController::Ins()) {
        GameEventsTavrin::AfterInterstitial("pause_home", goHome);
    } else {
        goHome();
    }
}
