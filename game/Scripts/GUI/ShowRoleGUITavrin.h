#pragma once

#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Text;
}

// The role reveal: names the player's role for timeShow seconds of real time, then closes. Opened
// with [Team, the seeker's CharacterDataTavrin or the hider's WeaponDataTavrin (null: packs)].
class ShowRoleGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    // Raised whenever the reveal closes; the match starts play on it. (The screens' close hook
    // already carries the name OnClose.)
    static inline engine::Signal<> OnClosed;

    engine::ui::Text* roleNameText = nullptr;
    float timeShow = 2.f;  // seconds of real time

protected:
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    engine::Tween closing;
};
