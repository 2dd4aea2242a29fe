#pragma once

#include "engine/tween/Tween.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The lose screen; the game stands still (time scale 0) while it is open and everything here runs on
// real time. Opened with [true] on the match's first loss: a revive button with a ring that drains
// over timeWaitRevive, and a no-thanks button that grows in after 1.5 s; giving up (no thanks, or the
// ring running out) leaves only the home button. Opened with [false] once the revive is used: only
// the home button. Home replays the same level from the home screen. A button is shown when its
// container's scale is 1 and hidden at 0; the objects stay active.
class LoseGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void OnDestroy() override;

    void OnClickNoThanks();
    void OnClickRevive();
    void OnClickHome();

    bool CanRevive() const { return !isGiveUp; }
    bool IsGiveUp() const { return isGiveUp; }

    float timeWaitRevive = 5.f;
    // Says how the match was lost: "Caught!" (a hider), "Knocked out!" or "Time's up!" (a seeker).
    engine::ui::Text* titleText = nullptr;
    engine::ui::Image* progressImage = nullptr;
    engine::ui::Button* noThanksButton = nullptr;
    engine::ui::Button* reviveButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::Transform* reviveButtonParent = nullptr;
    engine::Transform* homeButtonParent = nullptr;
    engine::Transform* noThanksButtonParent = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void SetUpRevive();
    void SetUpLose();
    void GiveUpRevive();
    void KillTweens();

    engine::Tween currentTween;
    bool isGiveUp = false;
    bool waitingForAd = false;
    bool leaving = false;
};
