/*
 * Plays the badge's hop as one looping sequence made of two pairs of simultaneous tweens, move and
 * scale. PlayEffect goes through StopEffect, so a restart begins at the stored position with the
 * old loop killed.
 */
#include "game/DorskExtension/UI/NotificationAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"

void NotificationAnim::Awake()
{
    rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
    originalPos = transform().localPosition();
    if (autoPlay) PlayEffect();
}

void NotificationAnim::PlayEffect()
{
    StopEffect();
    engine::Transform& t = transform();
    // Must follow StopEffect, which leaves the scale at TargetScale.
    t.SetLocalScale(OriginalScale);
    // With TimeMove 0.5 the second pair starts at 0.5 s and the loop lasts 1 s.
    sequence =
        engine::DOTween::Sequence()
            .Insert(0.f, engine::DOLocalMoveY(t, originalPos.y + MoveDistance, TimeMove).SetEase(MoveEase))
            .Insert(0.f, engine::DOScale(t, TargetScale, TimeMove).SetEase(ScaleEase))
            .Insert(TimeMove, engine::DOLocalMoveY(t, originalPos.y, TimeMove).SetEase(MoveEase))
            .Insert(TimeMove, engine::DOScale(t, OriginalScale, TimeMove).SetEase(ScaleEase))
            .SetLoops(-1)
            .SetUpdate(true);
}

void NotificationAnim::StopEffect()
{
    sequence.Kill();
    transform().SetLocalScale(TargetScale);
    transform().SetLocalPosition(originalPos);
}
