/*
 * Owns the pool of players, the music track and the mixer levels. A sound goes through PlaySound,
 * which takes an idle player or makes one, starts it and routes it to a mixer group; effects come
 * back through RecycleAudioItem, while the music player is kept and reused for later tracks.
 * Switches and volumes live in the preference store, and SetParameter passes them to the mixer as
 * decibels.
 */
#include "game/Scripts/Services/AudioManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"

namespace {

using DorskExtension::Common::PlayerPrefsExtension;

// These names are the keys of settings already saved on devices; renaming one would send its
// setting back to the default.
constexpr const char* IS_SFX_ON_KEY = "IS_SFX_ON_KEY";
constexpr const char* IS_MUSIC_ON_KEY = "IS_MUSIC_ON_KEY";
constexpr const char* IS_ALL_ON_KEY = "IS_ALL_ON_KEY";
constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
constexpr const char* BG_MUSIC_VOLUME_KEY = "BG_MUSIC_VOLUME_KEY";
// Decibels for a group that has been switched off, one ten-thousandth of full amplitude.
constexpr float OFF_LEVEL = -80.f;

}  // namespace

float AudioManager::Level(float volume)
{
    // The small offset keeps the logarithm finite at volume 0. A volume of 0.5 gives about -6 dB.
    return 20.f * std::log10(volume + 1e-6f);
}

void AudioManager::OnEnable()
{
    // Without this guard each later enable would add another batch of players to the pool.
    if (firstEnabled) return;
    firstEnabled = true;
    SetParameter(AudioVolumnParamName::SFX, IsSFXOn() ? Level(SFXVolume()) : Level(0.f));
    SetParameter(AudioVolumnParamName::BG_MUSIC, IsMusicOn() ? Level(BGMusicVolume()) : Level(0.f));
    // The master has no stored volume of its own, so switched on means full level here.
    SetParameter(AudioVolumnParamName::MASTER, IsAllOn() ? Level(1.f) : Level(0.f));
    if (!audioItemPrefab) return;
    for (int i = 0; i < defaultAudioItemAmout; ++i) {
        engine::GameObject& copy = gameObject().world().Instantiate(*audioItemPrefab, &transform());
        // A copy without an AudioItem is not queued, so what the queue hands out can be used
        // without a check.
        if (auto* item = copy.GetComponent<AudioItem>()) RecycleAudioItem(item);
    }
}

float AudioManager::SFXVolume() const
{
    return engine::PlayerPrefs::GetFloat(SFX_VOLUME_KEY, defaultSfxVolume);
}

void AudioManager::SetSFXVolume(float value)
{
    engine::PlayerPrefs::SetFloat(SFX_VOLUME_KEY, value);
    SetParameter(AudioVolumnParamName::SFX, Level(value));
}

float AudioManager::BGMusicVolume() const
{
    return engine::PlayerPrefs::GetFloat(BG_MUSIC_VOLUME_KEY, defaultBGMusicVolume);
}

void AudioManager::SetBGMusicVolume(float value)
{
    engine::PlayerPrefs::SetFloat(BG_MUSIC_VOLUME_KEY, value);
    SetParameter(AudioVolumnParamName::BG_MUSIC, Level(value));
}

bool AudioManager::IsSFXOn() const
{
    return PlayerPrefsExtension::GetBool(IS_SFX_ON_KEY, true);
}
// Only stores the switch and leaves the mixer alone; TurnOnOffSFX also changes the level. The
// music and master setters work the same way.
void AudioManager::SetIsSFXOn(bool value)
{
    PlayerPrefsExtension::SetBool(IS_SFX_ON_KEY, value);
}
bool AudioManager::IsMusicOn() const
{
    return PlayerPrefsExtension::GetBool(IS_MUSIC_ON_KEY, true);
}
void AudioManager::SetIsMusicOn(bool value)
{
    PlayerPrefsExtension::SetBool(IS_MUSIC_ON_KEY, value);
}
bool AudioManager::IsAllOn() const
{
    return PlayerPrefsExtension::GetBool(IS_ALL_ON_KEY, true);
}
void AudioManager::SetIsAllOn(bool value)
{
    PlayerPrefsExtension::SetBool(IS_ALL_ON_KEY, value);
}

bool AudioManager::TurnOnOffSFX()
{
    // The new state is stored first and then read back, so the level and the returned value both
    // follow the store.
    SetIsSFXOn(!IsSFXOn());
    SetParameter(AudioVolumnParamName::SFX, IsSFXOn() ? Level(SFXVolume()) : OFF_LEVEL);
    return IsSFXOn();
}

bool AudioManager::TurnOnOffMusic()
{
    SetIsMusicOn(!IsMusicOn());
    SetParameter(AudioVolumnParamName::BG_MUSIC, IsMusicOn() ? Level(BGMusicVolume()) : OFF_LEVEL);
    return IsMusicOn();
}

// Touches only the master, so the separate effect and music switches keep their states while
// everything is off.
bool AudioManager::TurnOnOffAll()
{
    SetIsAllOn(!IsAllOn());
    // Switching everything back on restores the master to the music volume's level, as it always has.
    SetParameter(AudioVolumnParamName::MASTER, IsAllOn() ? Level(BGMusicVolume()) : OFF_LEVEL);
    return IsAllOn();
}

void AudioManager::PlaySFX(int index)
{
    // A negative index is refused like one past the end instead of reading outside the list.
    if (index < 0 || index > static_cast<int>(SFXClips.size()) - 1) {
        engine::Log::Error("Index out of clips count");
        return;
    }
    PlaySFX(SFXClips[static_cast<size_t>(index)]);
}

void AudioManager::PlaySFX(const engine::AudioClipRef& clip)
{
    AudioItem* item = PlaySound(clip, AudioMixerGroupType::SFX, false);
    // Setting the action after playback has started works because PlayOnce looks at it only once
    // the clip has ended.
    if (item) item->SetFinishAction([this, item] { RecycleAudioItem(item); });
}

void AudioManager::PlayDelaySFX(const engine::AudioClipRef& clip, float timeDelay)
{
    if (!clip) return;
    // One SoundPlayer is kept per clip id, so repeated delayed plays of a clip share it.
    GetSoundPlayer(clip->GetInstanceID()).PlaySound(clip).SetTimeDelay(timeDelay);
}

void AudioManager::PlayButtonClickSFX()
{
    PlaySFX(buttonClickAudio);
}

// A one-shot player ends by itself, but a looping one does not: the caller must keep the pointer
// and return it through RecycleAudioItem.
AudioItem* AudioManager::PlaySound(const engine::AudioClipRef& clip, AudioMixerGroupType mixerType,
                                   bool isLoop)
{
    // Refused before a player is taken, so none leaves the pool for nothing.
    if (!clip) return nullptr;
    AudioItem* item = TakePlayer();
    if (!item) return nullptr;
    if (isLoop) {
        item->PlaySoundLoop(clip);
    } else {
        item->PlaySoundOnce(clip);
    }
    const char* path = mixerType == AudioMixerGroupType::BgMusic ? AudioGroupName::BG_MUSIC
                       : mixerType == AudioMixerGroupType::SFX   ? AudioGroupName::SFX
                                                                 : AudioGroupName::MASTER;
    if (mainMixer) {
        auto groups = mainMixer->FindMatchingGroups(path);
        // Set on each play, because a pooled player may still be routed to the group of its last
        // sound. The first match wins, and no match clears the routing.
        item->SetMixer(groups.empty() ? nullptr : groups.front());
    }
    return item;
}

AudioItem* AudioManager::TakePlayer()
{
    // An empty queue makes the pool grow; the extra player joins the queue when it is recycled.
    if (!UnuseAudioItems.empty()) {
        AudioItem* item = UnuseAudioItems.front();
        UnuseAudioItems.pop_front();
        return item;
    }
    if (!audioItemPrefab) {
        engine::Log::Error("AudioManager has no player template");
        return nullptr;
    }
    engine::GameObject& copy = gameObject().world().Instantiate(*audioItemPrefab, &transform());
    return copy.GetComponent<AudioItem>();
}

void AudioManager::ChangeBGMusic(int index)
{
    // The cast to int makes an empty list give -1, so index 0 is refused too; unsigned arithmetic
    // would wrap to a huge limit.
    if (index < 0 || index > static_cast<int>(BGMusicClips.size()) - 1) {
        engine::Log::Error("Index out of music clip count");
        return;
    }
    // Asking again for the same index lets the track play on instead of restarting it.
    if (index == playingBGMusicIndex) return;
    playingBGMusicIndex = index;
    PlayMusic(BGMusicClips[static_cast<size_t>(index)]);
}

void AudioManager::ChangeBGMusic(const engine::AudioClipRef& clip)
{
    if (!clip || clip->GetInstanceID() == playingBGMusicID) return;
    playingBGMusicID = clip->GetInstanceID();
    PlayMusic(clip);
}

void AudioManager::PlayMusic(const engine::AudioClipRef& clip)
{
    // Later tracks reuse the first player and with it the mixer group that PlaySound chose, so it
    // does not go back to the pool.
    if (bgAudioItem) {
        bgAudioItem->PlaySoundLoop(clip);
    } else {
        bgAudioItem = PlaySound(clip, AudioMixerGroupType::BgMusic, true);
    }
}

void AudioManager::PauseBGMusic()
{
    if (bgAudioItem) bgAudioItem->PauseSound();
}

void AudioManager::UnPauseBGMusic()
{
    if (bgAudioItem) bgAudioItem->UnPauseSound();
}

// Hand a player back once per use: queued twice, it would be given to two sounds at the same time.
void AudioManager::RecycleAudioItem(AudioItem* item)
{
    if (!item) return;
    UnuseAudioItems.push_back(item);
    item->gameObject().SetActive(false);
}

void AudioManager::SetParameter(const char* name, float decibels)
{
    if (mainMixer) mainMixer->SetFloat(name, decibels);
}

SoundPlayer& AudioManager::GetSoundPlayer(int id)
{
    // The 0.1 is used only when the id is new; an existing player is returned unchanged. The
    // reference stays valid when the map grows.
    return soundPlayers.try_emplace(id, 0.1f).first->second;
}
