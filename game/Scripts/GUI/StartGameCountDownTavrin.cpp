/*
 * Runs one tween from time down to 0 and writes its value, rounded up, as the count. Showing,
 * hiding and the finish callback all hang on that tween, so killing it drops the callback.
 */
#include "game/Scripts/GUI/StartGameCountDownTavrin.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"

void StartGameCountDownTavrin::Awake()
{
    // Hidden from its creation, unless a count is what first shows it.
    if (!countTween.IsActive() && !starting) gameObject().SetActive(false);
}

void StartGameCountDownTavrin::OnDestroy()
{
    countTween.Kill();
}

void StartGameCountDownTavrin::CountDown(int time, std::function<void()> finish)
{
    engine::Log::Info("Count down");
    countTween.Kill();
    // Activating the object for the first time can run Awake inside the call, before the tween
    // exists; this flag keeps Awake from hiding it again.
    starting = true;
    gameObject().SetActive(true);
    starting = false;
    // The text changes once a second; the tween steps every frame.
    auto show = [this, shown = -1](float value) mutable {
        // Rounding up holds each number for its full second: from 3, the values 2.9 and 2.1 both
        // show 3, and 2.0 shows 2.
        const int whole = static_cast<int>(std::ceil(value));
        if (whole == shown || !countDownText) return;
        shown = whole;
        countDownText->SetText(std::to_string(whole));
    };
    show(static_cast<float>(time));
    countTween = engine::DOVirtual::Float(static_cast<float>(time), 0.f, static_cast<float>(time), show)
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(*this)
                     .OnComplete([this, finish = std::move(finish)] {
                         // Hides before calling finish, so a finish that starts another count is
                         // not hidden afterwards.
                         gameObject().SetActive(false);
                         if (finish) finish();
                     });
}

void StartGameCountDownTavrin::Cancel()
{
    countTween.Kill();
    gameObject().SetActive(false);
}
