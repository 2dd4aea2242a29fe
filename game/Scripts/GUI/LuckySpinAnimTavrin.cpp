/*
 * Spins the wheel to a reward in two moves: a long turn that overshoots by additionAngle, then a
 * bounce back by the same amount. currentAngle remembers the last reward's angle, so the next spin
 * starts from there.
 */
#include "game/Scripts/GUI/LuckySpinAnimTavrin.h"

#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

void LuckySpinAnimTavrin::PlaySpinAnim(int rewardIndex, std::function<void()> finish)
{
    const float target = totalAngle / static_cast<float>(itemCount > 0 ? itemCount : 1) * static_cast<float>(rewardIndex);
    // With totalAngle 360, 8 items, round 5, additionAngle 10 and currentAngle 0, reward 2 has
    // target 90 and amount 1720; after the bounce the net turn is 1710, which is 90 short of 5
    // full rounds.
    float amount = additionAngle + totalAngle * round + currentAngle - target;
    // Added on the first spin only; later spins build on the shifted position.
    if (timeSpin == 0) amount += delta;
    currentAngle = target;
    ++timeSpin;
    engine::Transform* spinner = Spinner.Get();
    if (!spinner) {
        // Without a wheel there is no overshoot to undo, so only the net turn is recorded.
        turned_ += amount - additionAngle;
        if (finish) finish();
        return;
    }
    turned_ += amount;
    engine::Ref<LuckySpinAnimTavrin> self(this);
    auto settle = [self, finish = std::move(finish)] {
        LuckySpinAnimTavrin* anim = self.Get();
        engine::Transform* wheel = anim ? anim->Spinner.Get() : nullptr;
        // If the wheel vanished during the spin, finish still runs, so the caller is not left
        // waiting.
        if (!wheel) {
            if (finish) finish();
            return;
        }
        anim->turned_ -= anim->additionAngle;
        engine::DOLocalRotate(*wheel, {0.f, 0.f, -anim->additionAngle}, anim->spinTime2,
                              engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::OutBounce)
            .SetUpdate(true)
            .OnComplete(finish);
    };
    engine::DOLocalRotate(*spinner, {0.f, 0.f, amount}, spinTime, engine::RotateMode::LocalAxisAdd)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete(std::move(settle));
}
