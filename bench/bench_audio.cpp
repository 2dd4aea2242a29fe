// Cost of mixing playing sources into the device buffer (what the audio thread does per callback).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The argument sets the number of sources. They share one clip and one mixer group, and only the
// Mix call is timed.
void BM_Mix16Sources(benchmark::State& state)
{
    auto clock = std::make_shared<SteppedClock>();
    World world(clock);
    auto mixer = AudioMixer::CreateDefault();
    AudioMixerGroup* sfx = mixer->FindMatchingGroups("SFX").front();
    std::vector<float> tone(44100 * 4);
    // A square wave of 50 samples up and 50 down: a period of 100 samples, or 220.5 Hz at the
    // clip's 22050 Hz.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i % 100) < 50 ? 0.1f : -0.1f;
    auto clip = AudioClip::Create("tone", tone, 22050);  // resampled to the output rate
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto& source = world.CreateGameObject("source").AddComponent<AudioSource>();
        source.SetClip(clip);
        // Looping keeps the sources sounding however many iterations run; sources that reached
        // their end would leave less to mix.
        source.SetLoop(true);
        source.SetOutputAudioMixerGroup(sfx);
        source.Play();
    }
    clock->Advance(1.0 / 60.0);
    world.RunFrame();
    auto& system = world.Subsystem<AudioSystem>();
    constexpr int kFrames = 1024;  // one device callback
    // Two floats per frame, left and right, so 2048 for one callback.
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        system.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("per 1024-frame callback (23 ms of sound at 44.1 kHz)");
}
BENCHMARK(BM_Mix16Sources)->Arg(16);

}  // namespace
