#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
}

// The role choice before an ordinary level: the ghost (seeker) or the human (hider, who then starts
// with a weapon), each for a rewarded advertisement, or a free random role whose button grows in
// timeDelayShowNothanks seconds of real time after the screen opens. A declined advertisement leaves
// the screen open. One choice per opening: taps while an advertisement runs or after a choice do
// nothing.
class SelectTeamGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void OnDestroy() override;

    void OnClickSelectSeekerButton();
    void OnClickSelectHiderButton();
    void OnClickSelectRandomCharacterButton();

    engine::ui::Button* randomRoleButton = nullptr;
    engine::ui::Button* humanRoleButton = nullptr;
    engine::ui::Button* ghostRoleButton = nullptr;
    engine::Transform* randomRoleParent = nullptr;
    std::vector<engine::Transform*> scaleUpTrans;
    float timeDelayShowNothanks = 2.f;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void ChoosePaid(const char* event, bool seeker);
    void Start(bool seeker, bool hiderWithWeapon);
    void KillTweens();

    bool chosen = false;
    bool waitingForAd = false;
    engine::Tween showRandom;
};
