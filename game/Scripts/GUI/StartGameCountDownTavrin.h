#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

// The big count at the start of play: hidden until CountDown, which shows time, ..., 1 on game time
// (a pause freezes it), then hides and calls finish.
class StartGameCountDownTavrin : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // A running count is replaced (its finish dropped).
    void CountDown(int time, std::function<void()> finish);
    // Hides at once; the finish never comes.
    void Cancel();

    engine::ui::Text* countDownText = nullptr;

private:
    engine::Tween countTween;
    bool starting = false;
};
