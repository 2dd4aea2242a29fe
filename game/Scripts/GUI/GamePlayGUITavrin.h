#pragma once

#include <cstdint>

#include "engine/core/Signal.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The match screen, in its first form: the play timer, the joystick and aiming areas and the two pack
// buttons of a hider. Opened with [true, play seconds, hiders, seekers, the player's Team, start with
// a weapon] for a new match, or [false, bonus seconds] after a revive (the timer goes on from where it
// stood, plus the bonus).
class GamePlayGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    // The play timer of the match reached zero.
    static inline engine::Signal<> OnTimeUp;

    // The countdown runs while the screen is shown (it starts as the screen appears).
    void OnEnable() override;

    int32_t RemainingSeconds() const { return remaining; }

    engine::ui::Text* timerText = nullptr;
    engine::GameObject* packGroup = nullptr;
    engine::ui::Button* packLeftButton = nullptr;
    engine::ui::Button* packRightButton = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    engine::Routine CountDown();
    void ShowTime();

    int32_t remaining = 0;
    engine::Coroutine countDown;
    bool countDownPending = false;
};
