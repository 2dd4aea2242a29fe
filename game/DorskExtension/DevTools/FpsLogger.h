#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Text;
}

namespace DorskExtension::DevTools {

// A frame-rate read-out: counts frames and, once per second of game time, writes "FPS: <count>" into
// fpsText, coloured good or bad against goodFps. The first second starts at the first frame shown, so
// the label stays as it is until a whole second has been counted. While showFps is off the label is
// kept empty. The window follows game time, so it stands still at time scale 0.
class FpsLogger : public engine::Behaviour {
public:
    void Update() override;

    bool showFps = true;
    engine::ui::Text* fpsText = nullptr;
    engine::Color goodFpsColor{0.f, 1.f, 0.f, 1.f};
    engine::Color badFpsColor{1.f, 0.f, 0.f, 1.f};
    int32_t goodFps = 55;
    int32_t fpsCount = 0;  // frames counted in the current second
    float nextTime = 0.f;  // game time at which the current second ends

private:
    bool windowStarted = false;
};

}  // namespace DorskExtension::DevTools
