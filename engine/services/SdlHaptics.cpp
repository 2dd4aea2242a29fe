/*
 * Translates a haptic type into two motor strengths and a duration, then sends that rumble to the
 * game controllers that are already open. Play counts those that accepted it.
 */
#include "engine/services/SdlHaptics.h"

#include <SDL.h>

namespace engine::services {

namespace {

struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 milliseconds;
};

Rumble RumbleOf(HapticType type)
{
    // Types that share a line feel the same: Success plays exactly like MediumImpact, 60 ms long.
    switch (type) {
        case HapticType::Selection: return {0x1000, 0x2000, 20};
        case HapticType::LightImpact:
        case HapticType::SoftImpact: return {0x2800, 0x3800, 40};
        case HapticType::MediumImpact:
        case HapticType::Success: return {0x5000, 0x6000, 60};
        case HapticType::HeavyImpact:
        case HapticType::RigidImpact:
        case HapticType::Failure: return {0xA000, 0x8000, 90};
        case HapticType::Warning: return {0x7000, 0x4000, 120};
    }
    // Reached only by a value with no case above; it plays as a light impact.
    return {0x2800, 0x3800, 40};
}

}  // namespace

void SdlHaptics::Play(HapticType type)
{
    // Reset before the early return, so a Play that reaches nothing reports 0 and not the previous
    // count.
    lastReached_ = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    const Rumble rumble = RumbleOf(type);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Only controllers the window's event pump opened; no handle is opened here.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller &&
            SDL_GameControllerRumble(controller, rumble.low, rumble.high, rumble.milliseconds) == 0)
            ++lastReached_;
    }
}

}  // namespace engine::services
