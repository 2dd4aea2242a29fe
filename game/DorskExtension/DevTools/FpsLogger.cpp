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
    if (!windowStarted) {
        // The first second starts at the first frame shown: one counted from game time 0 would close
        // at once with the single frame after a load and read a wild "FPS: 1".
        windowStarted = true;
        fpsCount = 0;
        nextTime = static_cast<float>(now + 1.0);
        return;
    }
    if (now > nextTime) {
        fpsText->SetColor(fpsCount < goodFps ? badFpsColor : goodFpsColor);
        fpsText->SetText("FPS: " + std::to_string(fpsCount));
        fpsCount = 0;
        nextTime = static_cast<float>(now + 1.0);
    }
}

}  // namespace DorskExtension::DevTools
