#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Prefab.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "game/Scripts/Services/AudioItem.h"
#include "game/Scripts/Services/AudioMixerGroupType.h"
#include "game/Scripts/Services/SoundPlayer.h"

// Plays the game's music (one looping track) and sound effects (pooled one-shot players), and keeps
// the stored sound switches and volumes applied to the mixer.
class AudioManager final : public DorskExtension::Common::Singleton<AudioManager> {
public:
    void OnEnable() override;

    float SFXVolume() const;
    void SetSFXVolume(float value);
    float BGMusicVolume() const;
    void SetBGMusicVolume(float value);
    bool IsSFXOn() const;
    void SetIsSFXOn(bool value);
    bool IsMusicOn() const;
    void SetIsMusicOn(bool value);
    bool IsAllOn() const;
    void SetIsAllOn(bool value);

    // Flip a switch, apply it, return the new state.
    bool TurnOnOffSFX();
    bool TurnOnOffMusic();
    bool TurnOnOffAll();

    void PlaySFX(int index);
    void PlaySFX(const engine::AudioClipRef& clip);
    void PlayDelaySFX(const engine::AudioClipRef& clip, float timeDelay);
    void PlayButtonClickSFX();
    // Null for a missing clip.
    AudioItem* PlaySound(const engine::AudioClipRef& clip, AudioMixerGroupType mixerType, bool isLoop);
    void ChangeBGMusic(int index);
    void ChangeBGMusic(const engine::AudioClipRef& clip);
    void PauseBGMusic();
    void UnPauseBGMusic();
    void RecycleAudioItem(AudioItem* item);

    // 20 log10(v + 1e-6): about 0 dB at 1, -120 dB at 0.
    static float Level(float volume);

    // Scene settings.
    int defaultAudioItemAmout = 5;
    std::shared_ptr<engine::AudioMixer> mainMixer;
    engine::PrefabRef audioItemPrefab;
    std::vector<engine::AudioClipRef> SFXClips;
    std::vector<engine::AudioClipRef> BGMusicClips;
    float defaultSfxVolume = 1.f;
    float defaultBGMusicVolume = 1.f;
    engine::AudioClipRef buttonClickAudio;

    size_t IdlePlayerCount() const { return UnuseAudioItems.size(); }

private:
    AudioItem* TakePlayer();
    void PlayMusic(const engine::AudioClipRef& clip);
    void SetParameter(const char* name, float decibels);
    SoundPlayer& GetSoundPlayer(int id);

    bool firstEnabled = false;
    AudioItem* bgAudioItem = nullptr;
    std::deque<AudioItem*> UnuseAudioItems;
    int playingBGMusicIndex = -1;
    int playingBGMusicID = 0;
    std::unordered_map<int, SoundPlayer> soundPlayers;
};
