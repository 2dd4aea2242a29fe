#pragma once

#include "engine/services/Haptics.h"

namespace engine {
class Behaviour;
}

// Plays a haptic effect through the platform (controller rumble on the desktop).
class Vibrator {
public:
    using HapticType = engine::services::HapticType;
    // `support` is the component that hosts the effect's timing; the platform times the rumble
    // itself, so it only has to be alive.
    static void Vibrate(HapticType type, engine::Behaviour* support);
};
