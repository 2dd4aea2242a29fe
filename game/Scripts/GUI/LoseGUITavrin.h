#pragma once

#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

// The lose screen, in its first form. Opened with [bool: a revive is still available]: the revive
// button continues the match, the home button goes home and reloads the level. The game stands
// still (time scale 0) while it is open.
class LoseGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void OnRevive();
    void OnHome();

    bool CanRevive() const { return canRevive; }

    engine::ui::Button* reviveButton = nullptr;
    engine::ui::Button* homeButton = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    bool canRevive = false;
};
