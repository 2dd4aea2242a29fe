/*
 * Mixes the voices of a world into stereo output or, with no device, moves their positions by
 * frame time. Sources reach it through voice indices, while an open device has SDL call Mix on its
 * audio thread; the mutex guards the voice list between the two. The per-frame update copies each
 * owner's gain into its voice, so mixing needs no calls into sources or mixer groups. Both ways of
 * running move positions through AdvanceVoice, which is where loops wrap and one-shots end.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

AudioSystem::Backend preferredBackend = AudioSystem::Backend::Null;

void DeviceCallback(void* user, Uint8* stream, int bytes)
{
    static_cast<AudioSystem*>(user)->Mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

void AudioSystem::SetPreferredBackend(Backend backend)
{
    preferredBackend = backend;
}

AudioSystem::AudioSystem(World& world) : world_(world)
{
    voices_.reserve(64);
    if (preferredBackend == Backend::Device) {
        AlsaMessages::Capture();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            AlsaMessages::TakeCount();
            Log::Warning(std::string("No audio device, sounds are silent: ") + SDL_GetError());
        } else {
            SDL_AudioSpec want{};
            SDL_AudioSpec have{};
            want.freq = 44100;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = DeviceCallback;
            want.userdata = this;
            // Allowing no changes makes SDL convert to whatever the hardware wants, so the
            // callback can count on stereo floats. The device opens paused, so Mix does not run
            // before sampleRate_ is set below.
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device_ == 0) {
                AlsaMessages::TakeCount();
                Log::Warning(std::string("No audio device, sounds are silent: ") + SDL_GetError());
                // Quit with the system, not now: quitting waits for SDL's device watcher to wake, up
                // to a tenth of a second on the way to the first frame.
                audioSubsystem_ = true;
            } else {
                if (const int messages = AlsaMessages::TakeCount(); messages > 0) {
                    Log::Info("The sound device opened after " + std::to_string(messages) +
                              " complaint(s) from ALSA");
                }
                sampleRate_ = have.freq;
                // The sound card plays on by itself: it stops while the application is in the
                // background, as the frames do.
                SDL_PauseAudioDevice(device_, Application::isPaused() ? 1 : 0);
                pauseConnection_ = Application::pauseChanged().Add(
                    [this](bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); });
            }
        }
    }
    systemId_ = world_.AddSystem(FramePhase::Update, [this] {
        UpdateGains();
        // With a device open, Mix already moves the positions; doing it here too would run them
        // twice as fast.
        if (!device_) AdvanceVoices(world_.time().unscaledDeltaTime);
    });
}

AudioSystem::~AudioSystem()
{
    if (device_) {
        // The connection captures this, so it goes first. Closing the device then ends the
        // callbacks before the voices are destroyed.
        Application::pauseChanged().Remove(pauseConnection_);
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (audioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioSystem::CreateVoice(AudioSource& owner)
{
    std::lock_guard lock(mutex_);
    // A freed slot is reused and none is erased, because sources hold indices that must keep
    // pointing at their own voice.
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].inUse) {
            voices_[i] = Voice{};
            voices_[i].owner = &owner;
            voices_[i].inUse = true;
            return static_cast<int>(i);
        }
    }
    Voice voice;
    voice.owner = &owner;
    voice.inUse = true;
    voices_.push_back(std::move(voice));
    return static_cast<int>(voices_.size() - 1);
}

void AudioSystem::ReleaseVoice(int voice)
{
    std::lock_guard lock(mutex_);
    voices_[static_cast<size_t>(voice)] = Voice{};
}

void AudioSystem::Play(int voice, AudioClipRef clip, bool loop, float fromSeconds)
{
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(voice)];
    // Worked out before the move below empties clip. Half a second at 44100 Hz starts at sample
    // 22050; a time past the end is held at the clip's length.
    double start = clip ? std::clamp<double>(fromSeconds * clip->frequency(), 0.0, clip->samples()) : 0.0;
    v.clip = std::move(clip);
    v.loop = loop;
    v.position = start;
    v.playing = v.clip != nullptr;
    v.paused = false;
    // Sets the gain now, as the audio thread may mix this voice before the next per-frame update.
    if (v.owner) v.gain = v.owner->EffectiveGain();
}

void AudioSystem::SetPaused(int voice, bool paused)
{
    std::lock_guard lock(mutex_);
    voices_[static_cast<size_t>(voice)].paused = paused;
}

void AudioSystem::Stop(int voice)
{
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.playing = false;
    v.paused = false;
    v.position = 0.0;
}

void AudioSystem::SetLoop(int voice, bool loop)
{
    std::lock_guard lock(mutex_);
    voices_[static_cast<size_t>(voice)].loop = loop;
}

void AudioSystem::SetTime(int voice, float seconds)
{
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.clip) v.position = std::clamp<double>(seconds * v.clip->frequency(), 0.0, v.clip->samples());
}

float AudioSystem::Time(int voice) const
{
    std::lock_guard lock(mutex_);
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.clip ? static_cast<float>(v.position / v.clip->frequency()) : 0.f;
}

bool AudioSystem::IsPlaying(int voice) const
{
    std::lock_guard lock(mutex_);
    const Voice& v = voices_[static_cast<size_t>(voice)];
    // A paused voice reads as not playing, though its playing flag stays set so it can resume.
    return v.playing && !v.paused;
}

void AudioSystem::UpdateGains()
{
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.inUse && voice.owner) voice.gain = voice.owner->EffectiveGain();
    }
}

// Callers hold the mutex, which is not recursive, so it must not be locked here.
void AudioSystem::AdvanceVoice(Voice& voice, double samples)
{
    if (!voice.playing || voice.paused || !voice.clip) return;
    const double length = voice.clip->samples();
    voice.position += samples;
    if (voice.position < length) return;
    if (voice.loop && length > 0) {
        // Keeps the overshoot: at length 100, position 98.5 plus 3 becomes 1.5.
        voice.position = std::fmod(voice.position, length);
    } else {
        // A finished one-shot stays at its end, so pollers see it reach the length.
        voice.position = length;
        voice.playing = false;
    }
}

void AudioSystem::AdvanceVoices(double seconds)
{
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.clip) AdvanceVoice(voice, seconds * voice.clip->frequency());
    }
}

void AudioSystem::Mix(float* out, int frames)
{
    std::fill(out, out + 2 * frames, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (!voice.playing || voice.paused || !voice.clip || voice.gain <= 0.f) {
            // A silent voice still moves on, so a muted sound ends on time and comes back in step
            // when its gain returns.
            if (voice.clip && voice.playing && !voice.paused) {
                AdvanceVoice(voice, static_cast<double>(frames) * voice.clip->frequency() / sampleRate_);
            }
            continue;
        }
        const auto& data = voice.clip->data();
        // Clip samples per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5, so each
        // sample is heard twice.
        const double step = static_cast<double>(voice.clip->frequency()) / sampleRate_;
        for (int frame = 0; frame < frames && voice.playing; ++frame) {
            size_t index = static_cast<size_t>(voice.position);
            if (index >= data.size()) {
                // A seek can leave the position exactly at the end. Advancing by zero wraps a loop
                // to the start or finishes a one-shot; an empty clip finishes even when looping.
                AdvanceVoice(voice, 0.0);
                if (!voice.playing) break;
                index = static_cast<size_t>(voice.position);
            }
            float sample = data[std::min(index, data.size() - 1)] * voice.gain;
            out[2 * frame] += sample;
            out[2 * frame + 1] += sample;
            AdvanceVoice(voice, step);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
