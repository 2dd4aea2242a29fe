/*
 * Runs the jump-and-shake loop as a routine started on the manager while it moves this object's
 * transform. Awake stores the rest position that every cycle and StopEffect return to. Effect
 * starts a tween, waits in real time for that tween's length, then starts the next. The routine
 * and its tweens are stopped separately, so PlayEffect, StopEffect and OnDestroy all go through
 * StopRoutine, which ends both.
 */
#include "game/DorskExtension/UI/JumpAndShakeAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/DorskExtension/Common/DorskExtensionsManager.h"

namespace DorskExtension::UI {

void JumpAndShakeAnim::Awake()
{
    rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
    originalPos = transform().localPosition();
    if (autoPlay) PlayEffect();
}

void JumpAndShakeAnim::OnDestroy()
{
    // The routine lives on another object and reaches into this one: it must not outlive it.
    StopRoutine();
}

void JumpAndShakeAnim::StopRoutine()
{
    // Before the first PlayEffect there is no host and so no routine to stop, but the tweens are
    // killed in either case.
    if (DorskExtensionsManager* manager = host.Get()) manager->StopCoroutine(currentEffect);
    currentEffect = {};
    engine::Tween::Kill(GetInstanceID());
}

void JumpAndShakeAnim::PlayEffect()
{
    // Without this a second call would leave two loops moving the same transform, with only the
    // newer one held in currentEffect.
    StopRoutine();
    DorskExtensionsManager* manager = DorskExtensionsManager::Instance();
    host = manager;
    currentEffect = manager->StartCoroutine(Effect());
}

void JumpAndShakeAnim::StopEffect()
{
    StopRoutine();
    transform().SetLocalScale(normalScale);
    transform().SetLocalPosition(originalPos);
}

void JumpAndShakeAnim::SetPivot(engine::Vector2 pivot)
{
    // On a plain Transform rect is null and the cycle runs without pivot changes.
    if (rect) rect->SetPivot(pivot);
}

float JumpAndShakeAnim::Rotate(float degrees, float duration)
{
    engine::DOLocalRotate(transform(), engine::Vector3(0.f, 0.f, degrees), duration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetId(GetInstanceID());
    return duration;
}

engine::Routine JumpAndShakeAnim::Effect()
{
    engine::Transform& t = transform();
    const int64_t id = GetInstanceID();
    for (;;) {
        SetPivot(step1Pivot);
        co_await engine::EndOfFrame();

        engine::DOScale(t, stretchScale, timeStretch).SetUpdate(true).SetId(id);
        co_await engine::WaitForSecondsRealtime(timeStretch);

        engine::DOScale(t, normalScale, timeMove).SetUpdate(true).SetId(id);
        // Both moves aim at heights derived from originalPos, not from the current position, so
        // cycles cannot drift: with y = 100 the icon rises to 115 and later drops to exactly 100.
        engine::DOLocalMoveY(t, originalPos.y + moveDistance, timeMove)
            .SetEase(moveUpEase)
            .SetUpdate(true)
            .SetId(id);
        co_await engine::WaitForSecondsRealtime(timeMove);

        SetPivot(step2Pivot);
        co_await engine::EndOfFrame();

        // The first and last swings cover half the angle in half the time, which keeps the speed
        // constant. With the defaults: 0 to -15 degrees in 0.05 s, six swings of 30 degrees at 0.1
        // s each, then 0.05 s back to 0, 0.7 s in all.
        co_await engine::WaitForSecondsRealtime(Rotate(-shakeAngle, timeShake / 2.f));
        for (int i = 0; i < 3; ++i) {
            co_await engine::WaitForSecondsRealtime(Rotate(shakeAngle, timeShake));
            co_await engine::WaitForSecondsRealtime(Rotate(-shakeAngle, timeShake));
        }
        co_await engine::WaitForSecondsRealtime(Rotate(0.f, timeShake / 2.f));

        SetPivot(step1Pivot);
        co_await engine::EndOfFrame();

        engine::DOLocalMoveY(t, originalPos.y, timeMove2).SetEase(moveDownEase).SetUpdate(true).SetId(id);
        co_await engine::WaitForSecondsRealtime(timeMove2);

        engine::DOScale(t, stretchScale2, timeStretch2).SetUpdate(true).SetId(id);
        co_await engine::WaitForSecondsRealtime(timeStretch2);
        engine::DOScale(t, normalScale, timeStretch2).SetUpdate(true).SetId(id);
        co_await engine::WaitForSecondsRealtime(timeStretch2);

        co_await engine::WaitForSecondsRealtime(timeDelay);
    }
}

}  // namespace DorskExtension::UI
