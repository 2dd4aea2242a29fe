/*
 * Forwards the playback calls of one source to a voice in the world's AudioSystem. The voice index
 * is taken in Awake or on the first Play, kept through disabling, and given back in OnDestroy.
 * Until a voice exists, the position is held locally and the other controls only change this
 * object's fields or do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::Awake()
{
    Voice();
}

int AudioSource::Voice()
{
    if (voice_ < 0) voice_ = gameObject().world().Subsystem<AudioSystem>().CreateVoice(*this);
    return voice_;
}

void AudioSource::OnDisable()
{
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().Stop(voice_);
}

void AudioSource::OnDestroy()
{
    if (voice_ < 0) return;
    // Releasing also clears the voice's owner, so the gain update no longer calls this source.
    if (auto* system = gameObject().world().FindSubsystem<AudioSystem>()) system->ReleaseVoice(voice_);
    voice_ = -1;
}

void AudioSource::SetClip(AudioClipRef clip)
{
    // Setting the same clip again leaves a running sound alone; a different one stops it and
    // rewinds.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
    pendingTime_ = 0.f;
}

void AudioSource::SetLoop(bool loop)
{
    loop_ = loop;
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume)
{
    volume_ = std::clamp(volume, 0.f, 1.f);
}

float AudioSource::time() const
{
    if (voice_ < 0) return pendingTime_;
    return gameObject().world().Subsystem<AudioSystem>().Time(voice_);
}

void AudioSource::SetTime(float seconds)
{
    pendingTime_ = std::max(0.f, seconds);
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().SetTime(voice_, pendingTime_);
}

bool AudioSource::isPlaying() const
{
    return voice_ >= 0 && gameObject().world().Subsystem<AudioSystem>().IsPlaying(voice_);
}

void AudioSource::Play()
{
    if (!clip_ || !isActiveAndEnabled()) return;
    gameObject().world().Subsystem<AudioSystem>().Play(Voice(), clip_, loop_, time());
}

void AudioSource::Pause()
{
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().SetPaused(voice_, true);
}

void AudioSource::UnPause()
{
    // Clears the pause flag only, so a stopped voice stays silent.
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().SetPaused(voice_, false);
}

void AudioSource::Stop()
{
    if (voice_ >= 0) gameObject().world().Subsystem<AudioSystem>().Stop(voice_);
    pendingTime_ = 0.f;
}

float AudioSource::EffectiveGain() const
{
    return volume_ * (group_ ? group_->gain() : 1.f);
}

}  // namespace engine
