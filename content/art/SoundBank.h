#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// Every sound of the game, synthesised at start-up: no audio files ship.
struct SoundBank {
    // Effects by index, as the game addresses them (win 41, lose 27, coin 31, key 26, spin 35,
    // spin reward 32, ...); every slot holds a clip.
    std::vector<engine::AudioClipRef> effects;
    // Music tracks: 0 the home screen, 1 and 2 the two roles' match music.
    std::vector<engine::AudioClipRef> music;
    engine::AudioClipRef buttonClick;
    std::vector<engine::AudioClipRef> hits;    // attack swings and impacts
    std::vector<engine::AudioClipRef> deaths;  // characters going down
    engine::AudioClipRef boxBreak;
    engine::AudioClipRef spinTick;

    static const SoundBank& Get();
};

}  // namespace content
