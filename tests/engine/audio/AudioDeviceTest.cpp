#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "support/HeadlessWorld.h"
#include "support/ScopedEnv.h"

using namespace engine;

// The device backend through SDL's dummy driver: the audio thread, not the frame, moves the sound on.
TEST(AudioDeviceTest, TheDeviceThreadPlaysASoundToItsEnd)
{
    tavrin::test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem::SetPreferredBackend(AudioSystem::Backend::Device);
    tavrin::test::HeadlessWorld headless;
    auto& system = headless.world().Subsystem<AudioSystem>();  // the backend is chosen here
    AudioSystem::SetPreferredBackend(AudioSystem::Backend::Null);
    if (system.backend() != AudioSystem::Backend::Device)
        GTEST_SKIP() << "SDL's dummy audio driver is not available: "
                     << (headless.log().lines().empty() ? "" : headless.log().lines().back().text);

    auto& source = headless.Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Create("beep", std::vector<float>(2205, 0.2f), 22050));  // 0.1 s
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // No frames run: only the device callback can advance the position.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.1f);
}

// The sound card plays on by itself; in the background (focus lost, minimised) it must stop with the
// frames and go on where it was on return.
TEST(AudioDeviceTest, TheDeviceStandsStillWhileTheApplicationIsPaused)
{
    tavrin::test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem::SetPreferredBackend(AudioSystem::Backend::Device);
    tavrin::test::HeadlessWorld headless;
    auto& system = headless.world().Subsystem<AudioSystem>();
    AudioSystem::SetPreferredBackend(AudioSystem::Backend::Null);
    if (system.backend() != AudioSystem::Backend::Device)
        GTEST_SKIP() << "SDL's dummy audio driver is not available";

    auto& source = headless.Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Create("hum", std::vector<float>(22050, 0.2f), 22050));  // 1 s
    source.Play();
    struct Resume {
        ~Resume() { Application::SetPaused(false); }
    } resumeAtTheEnd;
    Application::SetPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const float pausedAt = source.time();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(source.time(), pausedAt);
    EXPECT_LT(pausedAt, 0.5f);

    Application::SetPaused(false);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(source.isPlaying());
}
