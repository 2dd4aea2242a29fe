/*
 * Drives the audio source of one pooled player. Starting a sound first activates the object,
 * because the manager parks idle players inactive. A one-shot then waits in a coroutine and ends
 * with the finish action or, without one, by going back to the pool, so whoever sets an action
 * takes over handing the player back.
 */
#include "game/Scripts/Services/AudioItem.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Services/AudioManager.h"

engine::AudioSource* AudioItem::Source()
{
    // Looked up on first use and then cached; callers still have to check for null.
    if (!source) source = GetComponent<engine::AudioSource>();
    return source;
}

void AudioItem::PlaySoundOnce(const engine::AudioClipRef& clip)
{
    if (!clip) return;
    gameObject().SetActive(true);
    StartCoroutine(PlayOnce(clip));
}

// The clip is taken by value so that the coroutine holds its own reference through the wait.
engine::Routine AudioItem::PlayOnce(engine::AudioClipRef clip)
{
    engine::AudioSource* player = Source();
    if (!player) co_return;
    player->SetLoop(false);
    player->SetClip(clip);
    player->SetTime(0.f);
    player->Play();
    const float length = clip->length();
    // The margin ends the wait a little early: a 2 s clip counts as finished from 1.99 s.
    auto reachedTheEnd = [player, length] { return length - player->time() <= 0.01f; };
    co_await engine::WaitUntil(reachedTheEnd);
    if (finished) {
        // Moved out and cleared before the call, so the action may set a new one and does not run
        // again for the next clip.
        auto action = std::move(finished);
        finished = nullptr;
        action();
    } else {
        Recyle();
    }
}

void AudioItem::PlaySoundLoop(const engine::AudioClipRef& clip)
{
    gameObject().SetActive(true);
    engine::AudioSource* player = Source();
    if (!player) return;
    player->SetClip(clip);
    player->SetLoop(true);
    player->SetTime(0.f);
    player->Play();
}

void AudioItem::Play()
{
    gameObject().SetActive(true);
    if (engine::AudioSource* player = Source()) player->Play();
}

void AudioItem::StopSound()
{
    if (engine::AudioSource* player = Source()) player->Stop();
}

void AudioItem::PauseSound()
{
    if (engine::AudioSource* player = Source()) player->Pause();
}

void AudioItem::UnPauseSound()
{
    if (engine::AudioSource* player = Source()) player->UnPause();
}

void AudioItem::Recyle()
{
    if (AudioManager* manager = AudioManager::Ins()) manager->RecycleAudioItem(this);
}

void AudioItem::SetMixer(engine::AudioMixerGroup* group)
{
    if (engine::AudioSource* player = Source()) player->SetOutputAudioMixerGroup(group);
}
