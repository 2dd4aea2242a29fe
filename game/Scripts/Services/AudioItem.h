#pragma once

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace engine {
class AudioMixerGroup;
}

// A pooled player: an audio source on its own object, handed out by the audio manager.
class AudioItem : public engine::Behaviour {
public:
    bool IsPlaying() const { return source && source->isPlaying(); }

    // Plays once; when the clip has played to its end, runs the finish action (once) or, when there
    // is none, hands the player back to the manager.
    void PlaySoundOnce(const engine::AudioClipRef& clip);
    void PlaySoundLoop(const engine::AudioClipRef& clip);
    void Play();
    void StopSound();
    void PauseSound();
    void UnPauseSound();
    void SetFinishAction(std::function<void()> action) { finished = std::move(action); }
    void Recyle();
    void SetMixer(engine::AudioMixerGroup* group);

    engine::AudioSource* Source();

private:
    engine::Routine PlayOnce(engine::AudioClipRef clip);

    engine::AudioSource* source = nullptr;
    std::function<void()> finished;
};
