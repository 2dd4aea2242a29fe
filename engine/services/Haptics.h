#pragma once

namespace engine::services {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// Plays haptic effects; with nothing to play them on it does nothing.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

}  // namespace engine::services
