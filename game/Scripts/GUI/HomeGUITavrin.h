#pragma once

#include "game/DorskExtension/GUI/BaseGUI.h"
#include "game/Scripts/Match/Team.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The home screen, in its first form: the level's name and the way into a match. On a tutorial level
// one play button starts the level's fixed role; otherwise the player picks the seeker or the hider.
class HomeGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void Update() override;
    void Play(Team team);

    engine::ui::Text* levelText = nullptr;
    engine::ui::Button* playButton = nullptr;
    engine::ui::Button* seekerButton = nullptr;
    engine::ui::Button* hiderButton = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    void Refresh();
};
