#pragma once

#include "engine/audio/AudioClip.h"

// Keeps one clip from being restarted more often than every delayTime seconds (unscaled).
class SoundPlayer {
public:
    explicit SoundPlayer(float delayTime) : delayTime(delayTime) {}
    SoundPlayer& SetTimeDelay(float value)
    {
        delayTime = value;
        return *this;
    }
    SoundPlayer& PlaySound(const engine::AudioClipRef& clip);

    float lastTimePlaySound = 0.f;
    float delayTime;
};
