/*
 * Settles the swing's size and pace once, then hands the movement to a looping sequence that needs
 * no further calls.
 */
#include "game/DorskExtension/UI/UpDownAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

void UpDownAnimation::Start()
{
    if (randomDistance) distance = engine::Random::Range(distantRandom1, distantRandom2);
    if (randomTime) timeDo = engine::Random::Range(timeRandom1, timerandom2);

    engine::Transform& t = transform();
    const engine::Vector3 p = t.localPosition();
    // Starting at the top makes the loop close on itself: with y = 2 and distance 0.1 it runs 2.1,
    // 1.9, 2.1.
    t.SetLocalPosition(p + engine::Vector3(0.f, distance, 0.f));
    bobbing =
        engine::DOTween::Sequence()
            .Insert(0.f, engine::DOLocalMoveY(t, p.y - distance, timeDo).SetEase(engine::Ease::InOutSine))
            .Insert(timeDo, engine::DOLocalMoveY(t, p.y + distance, timeDo).SetEase(engine::Ease::InOutSine))
            .SetLoops(-1)
            .SetUpdate(true);
}
