#include "game/DorskExtension/DevTools/FpsLogger.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace DorskExtension::DevTools {

void FpsLogger::Update()
{
    if (!fpsText) return;
    if (!showFps) {
        fpsText->SetText("");
        return;
    }
    ++fpsCount;
    const double now = engine::Time::time();
    if (now > nextTime) {
        fpsText->SetColor(fpsCount < goodFps ? badFpsColor : goodFpsColor);
        fpsText->SetText("FPS: " + std::to_string(fpsCount));
        fpsCount = 0;
        nextTime = static_cast<float>(now + 1.0);
    }
}

}  // namespace DorskExtension::DevTools
