#include "game/Scripts/GUI/HomeGUITavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

void HomeGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (seekerButton) seekerButton->onClick.Add(this, [this] { Play(Team::Seeker); });
    if (hiderButton) hiderButton->onClick.Add(this, [this] { Play(Team::Hider); });
    if (playButton)
        playButton->onClick.Add(this, [this] {
            const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
            const LevelData* level = match ? match->CurrentLevelData() : nullptr;
            Play(level ? level->PlayerTeam : Team::Hider);
        });
}

void HomeGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    (void)initParams;
    Refresh();
}

void HomeGUITavrin::Update()
{
    // The level changes behind the screen (a win advances it while the screen opens).
    Refresh();
}

void HomeGUITavrin::Refresh()
{
    // The level of the match that is built (or being loaded).
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    const LevelData* level = match ? match->CurrentLevelData() : nullptr;
    const bool tutorial = level && level->IsTutorial;
    if (levelText)
        levelText->SetText("Level " + std::to_string((match ? match->CurrentLevelIndex() : 0) + 1));
    if (playButton) playButton->gameObject().SetActive(tutorial);
    if (seekerButton) seekerButton->gameObject().SetActive(!tutorial);
    if (hiderButton) hiderButton->gameObject().SetActive(!tutorial);
}

void HomeGUITavrin::Play(Team team)
{
    if (!isOpenning) return;
    GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    // The match must be built on the loaded map before a role can be given.
    if (!match || !match->CurrentMap()) return;
    Close(nullptr);
    if (team == Team::Seeker) {
        match->StartPlayWithSeekerRole();
    } else {
        match->StartPlayWithHiderRole(false);
    }
}
