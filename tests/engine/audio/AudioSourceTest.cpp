/*
 * Checks playback position and mixer volumes in a headless world, with no sound card involved. The
 * playback tests start a source, step the world by a known time and read where the source stands,
 * while the last one asks the audio system for samples and compares their level with the gains of
 * the mixer groups.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

AudioClipRef Silence(float seconds)
{
    // At 1000 samples a second, one sample is one millisecond: 0.5 s gives 500 samples.
    return AudioClip::Create("silence", std::vector<float>(static_cast<size_t>(seconds * 1000), 0.f), 1000);
}

}  // namespace

TEST(AudioSourceTest, OneShotRunsOnRealTimeAndStopsAtItsEnd)
{
    tavrin::test::HeadlessWorld headless;
    auto& source = headless.Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Silence(0.5f));
    Time::SetTimeScale(0.f);  // sounds do not pause with the game
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    headless.StepSeconds(0.25);
    EXPECT_NEAR(source.time(), 0.25f, 0.02f);
    headless.StepSeconds(0.5);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.5f);  // the end, not wrapped to 0
    Time::SetTimeScale(1.f);
}

TEST(AudioSourceTest, LoopsWrapAndDeactivationStops)
{
    tavrin::test::HeadlessWorld headless;
    auto& source = headless.Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Silence(0.4f));
    source.SetLoop(true);
    source.Play();
    headless.StepSeconds(1.0);
    EXPECT_TRUE(source.isPlaying());
    // After 1.0 s the 0.4 s clip has wrapped twice and stands near 0.2 s.
    EXPECT_LT(source.time(), 0.4f);
    source.Pause();
    float paused = source.time();
    headless.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(source.time(), paused);
    // Resumed first, so that the check below sees deactivation stop a playing source and not one
    // that was already paused.
    source.UnPause();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceTest, MixerGroupsScaleTheSignal)
{
    tavrin::test::HeadlessWorld headless;
    auto mixer = AudioMixer::CreateDefault();
    auto sfx = mixer->FindMatchingGroups("SFX");
    ASSERT_EQ(sfx.size(), 1u);
    EXPECT_EQ(sfx.front()->path(), "Master/SFX");
    // Decibels become a factor by 10^(dB / 20), so -6.0206 dB halves the signal.
    EXPECT_TRUE(mixer->SetFloat("SfxVolume", -6.0206f));
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.f));
    EXPECT_NEAR(sfx.front()->gain(), 0.5f, 1e-3f);
    mixer->SetFloat("MasterVolume", -80.f);
    // Exactly 0, not the 0.0001 that the formula gives for -80 dB. The group's gain includes that
    // of its parent, Master.
    EXPECT_EQ(sfx.front()->gain(), 0.f);
    mixer->SetFloat("MasterVolume", 0.f);

    auto& source = headless.Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Create("dc", std::vector<float>(1000, 0.8f), 44100));
    source.SetOutputAudioMixerGroup(sfx.front());
    source.Play();
    headless.Step();
    float out[8];
    headless.world().Subsystem<AudioSystem>().Mix(out, 4);
    // The clip is a constant 0.8, so any sample shows the gain: 0.8 * 0.5 = 0.4, the same in both
    // channels.
    EXPECT_NEAR(out[0], 0.4f, 1e-3f);
    EXPECT_NEAR(out[1], 0.4f, 1e-3f);
}
