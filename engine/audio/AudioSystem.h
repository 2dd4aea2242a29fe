#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// Plays the world's voices. With the device backend an audio thread mixes them into the sound card
// (SDL); with the null backend (tests, headless runs, or no device) play positions advance on real
// time once per frame, so everything that waits for a sound to end behaves the same. Playback runs on
// real time: the time scale does not slow or pause sounds. The device is paused while the application
// is (in the background).
class AudioSystem final : public WorldSubsystem {
public:
    enum class Backend { Null, Device };
    // Process-wide choice for worlds created afterwards; Null unless the application asks.
    static void SetPreferredBackend(Backend backend);

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    Backend backend() const { return device_ ? Backend::Device : Backend::Null; }
    int outputSampleRate() const { return sampleRate_; }

    // Mixes frames of interleaved stereo float samples (the device callback; also used by tests).
    void Mix(float* out, int frames);

private:
    friend class AudioSource;

    // The voices, driven by their sources.
    int CreateVoice(AudioSource& owner);
    void ReleaseVoice(int voice);
    void Play(int voice, AudioClipRef clip, bool loop, float fromSeconds);
    void SetPaused(int voice, bool paused);
    void Stop(int voice);
    void SetLoop(int voice, bool loop);
    void SetTime(int voice, float seconds);
    // Seconds into the clip; a one-shot that finished reads as the clip's length.
    float Time(int voice) const;
    bool IsPlaying(int voice) const;

    struct Voice {
        AudioSource* owner = nullptr;
        AudioClipRef clip;
        double position = 0.0;  // in clip samples
        float gain = 1.f;
        bool inUse = false;
        bool playing = false;
        bool paused = false;
        bool loop = false;
    };

    void UpdateGains();
    void AdvanceVoices(double seconds);
    static void AdvanceVoice(Voice& voice, double samples);

    World& world_;
    int systemId_ = 0;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint32_t device_ = 0;
    bool audioSubsystem_ = false;  // SDL audio started, with no device open
    uint64_t pauseConnection_ = 0;
    int sampleRate_ = 44100;
};

}  // namespace engine
