/*
 * Loops a two-part scale sequence that begins and ends at originalScale, so repeats join without a
 * jump.
 */
#include "game/DorskExtension/UI/ScaleAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

namespace DorskExtension::UI::Animation {

void ScaleAnim::OnEnable()
{
    // isPlay is not cleared here, so after StopAnim, disabling and enabling the object does not
    // restart the pulse.
    if (isPlay || !autoPlay) return;
    isPlay = true;
    PlayAnim();
}

void ScaleAnim::PlayAnim()
{
    scaleTween.Kill();
    engine::Transform& t = transform();
    t.SetLocalScale(engine::Vector3(originalScale));
    // The way back is inserted at `time`: by default 0.7 s + 0.4 s, a 1.1 s loop.
    scaleTween = engine::DOTween::Sequence()
                     .Insert(0.f, engine::DOScale(t, scale, time).SetEase(engine::Ease::InOutSine))
                     .Insert(time, engine::DOScale(t, originalScale, time2).SetEase(engine::Ease::InOutSine))
                     .SetLoops(-1)
                     .SetUpdate(true);
}

void ScaleAnim::StopAnim()
{
    scaleTween.Kill();
    transform().SetLocalScale(engine::Vector3(originalScale));
}

}  // namespace DorskExtension::UI::Animation
