#pragma once

#include "engine/services/Haptics.h"

namespace engine::services {

// Haptics as game-controller rumble on every connected controller that can rumble; nothing at all
// when SDL's controller support is not running (headless) or no controller is connected.
class SdlHaptics final : public Haptics {
public:
    void Play(HapticType type) override;
    // How many controllers the last Play reached.
    int lastReached() const { return lastReached_; }

private:
    int lastReached_ = 0;
};

}  // namespace engine::services
