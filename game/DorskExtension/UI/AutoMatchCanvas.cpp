/*
 * Picks, once at Awake, which screen dimension the canvas scale follows.
 */
#include "game/DorskExtension/UI/AutoMatchCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace DorskExtension::UI {

void AutoMatchCanvas::Awake()
{
    auto* canvas = GetComponent<engine::ui::Canvas>();
    if (!canvas || defaultHeight <= 0.f) {
        engine::Log::Error("AutoMatchCanvas: no canvas or no design size on '" + name() + "'");
        return;
    }
    const float screenAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // With the default 720 x 1280 the design ratio is 0.5625: a 1080 x 1920 screen equals it and
    // gets 0, a 1536 x 2048 one (0.75) gets 1.
    canvas->SetMatchWidthOrHeight(defaultWidth / defaultHeight < screenAspect ? 1.f : 0.f);
}

}  // namespace DorskExtension::UI
