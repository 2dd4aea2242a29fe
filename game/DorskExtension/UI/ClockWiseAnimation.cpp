/*
 * Swings a needle with an endless two-leg sequence and turns its current rotation into a
 * multiplier. Enabling restarts the swing, StopClock ends it, and GetMultiplyByAngle can be read
 * at either time.
 */
#include "game/DorskExtension/UI/ClockWiseAnimation.h"

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"

namespace DorskExtension::UI::Animation {

void ClockWiseAnimation::Awake()
{
    rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
}

void ClockWiseAnimation::OnEnable()
{
    currentSeq.Kill();
    StartClock();
}

void ClockWiseAnimation::StartClock()
{
    currentSeq.Kill();
    engine::Transform& t = transform();
    // The first leg has only an end angle, so the needle must stand at +89 before the sequence
    // starts.
    t.SetLocalRotation(engine::Euler(0.f, 0.f, 89.f));
    currentSeq = engine::DOTween::Sequence()
                     .Insert(0.f, engine::DOLocalRotate(t, engine::Vector3(0.f, 0.f, -89.f), timeDo)
                                      .SetEase(engine::Ease::InOutSine))
                     .Insert(timeDo, engine::DOLocalRotate(t, engine::Vector3(0.f, 0.f, 89.f), timeDo)
                                         .SetEase(engine::Ease::InOutSine))
                     .SetLoops(-1)
                     .SetUpdate(true);
}

void ClockWiseAnimation::StopClock()
{
    currentSeq.Kill();
}

int ClockWiseAnimation::GetMultiplyByAngle() const
{
    // At +89 degrees q is about 0.70, giving 2; at 0 it is 0, giving 3; at -30 it is -0.26, giving
    // 4; at -89 it is -0.70, giving 5. The tests run from the lowest bound up, so their order
    // matters.
    const float q = transform().localRotation().z;
    if (q <= -0.6f) return 5;
    if (q < -0.21111111f) return 4;
    if (q < -0.2f) return 2;
    if (q < 0.44444445f) return 3;
    return 2;
}

}  // namespace DorskExtension::UI::Animation
