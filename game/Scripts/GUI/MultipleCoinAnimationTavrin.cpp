/*
 * Sweeps the arrow between two points in an endless loop and turns its position into a multiplier.
 * GetMultiply reads where the arrow is at that moment, so its result settles only once
 * StopAnimation has been called.
 */
#include "game/Scripts/GUI/MultipleCoinAnimationTavrin.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void MultipleCoinAnimationTavrin::OnDestroy()
{
    StopAnimation();
}

void MultipleCoinAnimationTavrin::StartAnimation()
{
    if (!arrow || !startPos || !endPos) return;
    const engine::Vector2 start = startPos->anchoredPosition(), end = endPos->anchoredPosition();
    arrow->SetAnchoredPosition(start);
    // A second start would otherwise leave two endless loops pulling at the same arrow.
    moveSequence.Kill();
    moveSequence =
        engine::DOTween::Sequence()
            .Append(engine::ui::DOAnchorPos(*arrow, end, timeMove).SetEase(engine::Ease::InOutSine))
            .Insert(timeMove,
                    engine::ui::DOAnchorPos(*arrow, start, timeMove).SetEase(engine::Ease::InOutSine))
            .SetLoops(-1);
}

void MultipleCoinAnimationTavrin::StopAnimation()
{
    moveSequence.Kill();
}

float MultipleCoinAnimationTavrin::GetMultiply() const
{
    return arrow ? MultiplierAt(arrow->anchoredPosition().x) : 2.f;
}

float MultipleCoinAnimationTavrin::MultiplierAt(float x)
{
    // Each zone includes its left edge but not its right: -38 gives 6, 38 gives 4 and 118 gives 2.
    if (x >= -118.f && x < -38.f) return 5.f;
    if (x >= -38.f && x < 38.f) return 6.f;
    if (x >= 38.f && x < 118.f) return 4.f;
    return 2.f;
}
