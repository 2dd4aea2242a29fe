/*
 * Starts one endless downward scroll of an interface element and keeps its tween.
 */
#include "game/DorskExtension/UI/BGLoop.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void BGLoop::Start()
{
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
    if (!rect) {
        engine::Log::Error("BGLoop: '" + name() + "' is not an interface element");
        return;
    }
    // The height is read once, here. A height of 800 and the default 10 seconds give 80 units per
    // second from y = 0.
    loopTween = engine::ui::DOAnchorPos(*rect, engine::Vector2(0.f, -rect->rect().height), timeMove)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetUpdate(true);
}
