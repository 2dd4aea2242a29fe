/*
 * Starts an endless linear turn; the default loop, 360 degrees about z in 5 seconds, ends at the
 * angle it began with.
 */
#include "game/DorskExtension/UI/RotateAnim.h"

#include "engine/tween/TransformTweens.h"

namespace DorskExtension::UI::Animation {

void RotateAnim::Start()
{
    rotation = engine::DORotate(transform(), targetRotate, time, engine::RotateMode::WorldAxisAdd)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1)
                   .SetUpdate(true);
}

}  // namespace DorskExtension::UI::Animation
