#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"
#include "game/Scripts/Services/AudioManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

AudioClipRef Clip(const std::string& name, float seconds)
{
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.f), 1000);
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManager& Build()
    {
        GameObject& root = headless.Create("AudioManager");
        root.SetActive(false);
        auto& manager = root.AddComponent<AudioManager>();
        manager.mainMixer = mixer;
        manager.defaultAudioItemAmout = 2;
        manager.audioItemPrefab = MakePrefab("AudioItem", [](GameObject& item) {
            item.AddComponent<AudioSource>();
            item.AddComponent<AudioItem>();
        });
        for (int i = 0; i < 3; ++i) manager.SFXClips.push_back(Clip("sfx" + std::to_string(i), 0.3f));
        manager.BGMusicClips = {Clip("home", 2.f), Clip("match", 2.f)};
        root.SetActive(true);
        return manager;
    }
    float Parameter(const char* name)
    {
        float value = 0.f;
        mixer->GetFloat(name, value);
        return value;
    }

    tavrin::test::HeadlessWorld headless;
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
};

}  // namespace

TEST_F(AudioManagerTest, FreshInstallAppliesFullLevels)
{
    Build();
    EXPECT_NEAR(Parameter("SfxVolume"), 0.f, 1e-3f);
    EXPECT_NEAR(Parameter("MusicVolume"), 0.f, 1e-3f);
    EXPECT_NEAR(Parameter("MasterVolume"), 0.f, 1e-3f);
}

TEST_F(AudioManagerTest, EffectsOffAtStartThenToggledGoFromMinus120ToMinus80)
{
    DorskExtension::Common::PlayerPrefsExtension::SetBool("IS_SFX_ON_KEY", false);
    AudioManager& manager = Build();
    EXPECT_NEAR(Parameter("SfxVolume"), -120.f, 1e-2f);
    EXPECT_TRUE(manager.TurnOnOffSFX());
    EXPECT_NEAR(Parameter("SfxVolume"), 0.f, 1e-3f);
    EXPECT_FALSE(manager.TurnOnOffSFX());
    EXPECT_EQ(Parameter("SfxVolume"), -80.f);

    // The music button twice: false then true, the effect switch untouched.
    EXPECT_FALSE(manager.TurnOnOffMusic());
    EXPECT_TRUE(manager.TurnOnOffMusic());
    EXPECT_FALSE(manager.IsSFXOn());

    // Switching everything back on restores the master to the music volume's level.
    manager.SetBGMusicVolume(0.5f);
    EXPECT_FALSE(manager.TurnOnOffAll());
    EXPECT_EQ(Parameter("MasterVolume"), -80.f);
    EXPECT_TRUE(manager.TurnOnOffAll());
    EXPECT_NEAR(Parameter("MasterVolume"), -6.02f, 1e-2f);
}

TEST_F(AudioManagerTest, IndicesBeyondTheListsAreReported)
{
    AudioManager& manager = Build();
    manager.PlaySFX(3);
    manager.PlaySFX(-1);
    manager.ChangeBGMusic(2);
    manager.ChangeBGMusic(-1);
    // A bad index is a fault of the caller: reported as an error, and nothing plays.
    auto errors = headless.log().errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Index out of clips count");
    EXPECT_EQ(errors[1], "Index out of clips count");
    EXPECT_EQ(errors[2], "Index out of music clip count");
    EXPECT_EQ(errors[3], "Index out of music clip count");
    EXPECT_EQ(manager.IdlePlayerCount(), 2u);
}

TEST_F(AudioManagerTest, OneShotPlayersReturnToTheIdleQueueWhenTheirClipEnds)
{
    AudioManager& manager = Build();
    manager.PlaySFX(0);
    manager.PlaySFX(1);
    manager.PlaySFX(2);  // one more than the idle players: the pool grows by one
    EXPECT_EQ(manager.IdlePlayerCount(), 0u);
    headless.StepSeconds(0.5);
    EXPECT_EQ(manager.IdlePlayerCount(), 3u);
    manager.PlaySFX(0);
    headless.StepSeconds(0.5);
    EXPECT_EQ(manager.IdlePlayerCount(), 3u);
}

TEST_F(AudioManagerTest, RateLimitedEffectPlaysOncePerDelay)
{
    AudioManager& manager = Build();
    headless.StepSeconds(1.0);
    AudioClipRef hit = manager.SFXClips[0];
    manager.PlayDelaySFX(hit, 0.5f);
    headless.StepSeconds(0.1);
    manager.PlayDelaySFX(hit, 0.5f);
    headless.StepSeconds(0.1);
    manager.PlayDelaySFX(hit, 0.5f);
    EXPECT_EQ(manager.IdlePlayerCount(), 1u);  // one player taken
    headless.StepSeconds(0.4);
    EXPECT_EQ(manager.IdlePlayerCount(), 2u);
    manager.PlayDelaySFX(hit, 0.5f);
    EXPECT_EQ(manager.IdlePlayerCount(), 1u);
}

TEST_F(AudioManagerTest, MusicIsNotRestartedForTheTrackAlreadyPlaying)
{
    AudioManager& manager = Build();
    manager.ChangeBGMusic(0);
    headless.StepSeconds(0.5);
    auto sources = headless.world().Find("AudioManager")->GetComponentsInChildren<AudioSource>();
    AudioSource* music = nullptr;
    for (AudioSource* source : sources) {
        if (source->isPlaying()) music = source;
    }
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop());
    float before = music->time();
    manager.ChangeBGMusic(0);
    EXPECT_FLOAT_EQ(music->time(), before);
    manager.ChangeBGMusic(manager.BGMusicClips[1]);
    EXPECT_EQ(music->clip(), manager.BGMusicClips[1]);
    EXPECT_LT(music->time(), 0.01f);
    manager.ChangeBGMusic(manager.BGMusicClips[1]);
    headless.StepSeconds(0.3);
    EXPECT_NEAR(music->time(), 0.3f, 0.03f);
}
