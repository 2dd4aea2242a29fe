/*
 * Builds a dying squash-and-stretch bounce as two parallel sequences, one for the x scale and one
 * for the y scale. OnEnable starts it once through PlayAnim, which can also be called directly to
 * restart it; StopAnim ends it.
 */
#include "game/DorskExtension/UI/BouncingAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

void BouncingAnim::OnEnable()
{
    if (played || !autoPlay) return;
    played = true;
    PlayAnim();
}

void BouncingAnim::PlayAnim()
{
    bouncingTween.Kill();
    bouncingTweenY.Kill();
    engine::Transform& t = transform();
    t.SetLocalScale(engine::Vector3(originalScale));

    engine::Sequence x = engine::DOTween::Sequence();
    engine::Sequence y = engine::DOTween::Sequence();
    float power = startBouncPower;
    float duration = firstBouncTime;
    // With the defaults the x targets are 1.5, 0.667, 1.222 and 0.852 while y mirrors them about
    // 1, in steps of 0.2, 0.133, 0.089 and 0.059 seconds. The last pass adds the return to
    // originalScale.
    for (int i = 0; i < numberOfBounc; ++i) {
        x.Append(engine::DOScaleX(t, originalScale + power, duration));
        y.Append(engine::DOScaleY(t, originalScale - power, duration));
        duration /= softScale;
        if (i == numberOfBounc - 1) {
            x.Append(engine::DOScaleX(t, originalScale, duration));
            y.Append(engine::DOScaleY(t, originalScale, duration));
        }
        // The negative divisor flips the sign, which is what makes x and y swap between stretch
        // and squash.
        power /= -softScale;
    }
    // A tween to the scale already reached serves as the hold before the next loop.
    x.Append(engine::DOScaleX(t, originalScale, delayTimePerLoop));
    y.Append(engine::DOScaleY(t, originalScale, delayTimePerLoop));
    if (Loop) {
        x.SetLoops(-1).SetUpdate(true);
        y.SetLoops(-1).SetUpdate(true);
    }
    bouncingTween = x;
    bouncingTweenY = y;
}

void BouncingAnim::StopAnim()
{
    bouncingTween.Kill();
    bouncingTweenY.Kill();
    transform().SetLocalScale(engine::Vector3(originalScale));
}

void BouncingAnim::AutoSetUp()
{
    autoPlay = true;
    Loop = true;
    played = false;
    originalScale = 1.f;
    delayTimePerLoop = 2.f;
    softScale = 1.5f;
    numberOfBounc = 4;
    startBouncPower = 0.5f;
    firstBouncTime = 0.2f;
}
