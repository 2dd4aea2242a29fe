#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioMixerGroup;

// Plays one clip at a time, once or looping, through a mixer group. Disabling the source or
// deactivating its object stops it.
class AudioSource : public Behaviour {
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    const AudioClipRef& clip() const { return clip_; }
    void SetClip(AudioClipRef clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Linear 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

    // Play position in seconds; after a one-shot ends it reads as the clip's length.
    float time() const;
    void SetTime(float seconds);
    bool isPlaying() const;

    void Play();
    void Pause();
    void UnPause();
    void Stop();

    // The gain the mixer hears: the volume times the group chain's gain.
    float EffectiveGain() const;

private:
    int Voice();

    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1.f;
    AudioMixerGroup* group_ = nullptr;
    int voice_ = -1;
    float pendingTime_ = 0.f;
};

}  // namespace engine
