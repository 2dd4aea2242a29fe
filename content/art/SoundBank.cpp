/*
 * Synthesises the sound effects and music as mono-style sample lists and wraps them in audio
 * clips. Tone turns an oscillator and an envelope into samples, Melody joins tones and rests end
 * to end, and Add mixes one list over another. Build combines these into the full bank, which Get
 * creates on its first call and then shares. Slot numbers are part of the contract with callers,
 * so the order in which clips are pushed matters.
 */
#include "content/art/SoundBank.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace content {

namespace {

// Samples per second. It both converts seconds to sample counts and is passed to each clip, so the
// two must agree or pitch and length shift.
constexpr int kRate = 22050;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
    float frequency;  // Hz; 0 is a rest
    float seconds;
};

// A small deterministic noise source, so every run sounds the same.
float Noise(uint32_t& state)
{
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform.
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, 0 to 2^24 - 1, and divides by 2^23, giving a value from -1 up to
    // but not including 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
}

// Phase counts cycles, not radians, so 1.25 and 0.25 give the same point of a wave. Noise ignores
// phase and advances the caller's state instead.
float Oscillate(Wave wave, float phase, uint32_t& noise)
{
    switch (wave) {
        case Wave::Sine: return std::sin(2.f * std::numbers::pi_v<float> * phase);
        // Peaks at 0.6 instead of 1, so a square wave has a lower peak than the others at the same
        // volume.
        case Wave::Square: return phase - std::floor(phase) < 0.5f ? 0.6f : -0.6f;
        case Wave::Triangle: {
            float t = phase - std::floor(phase);
            // Runs from 1 at t = 0 through 0 at 0.25 to -1 at 0.5, then back up.
            return 4.f * std::abs(t - 0.5f) - 1.f;
        }
        case Wave::Noise: return Noise(noise);
    }
    return 0.f;
}

// A tone gliding from one frequency to another with a short attack and an exponential decay.
std::vector<float> Tone(Wave wave, float from, float to, float seconds, float volume, float decay = 6.f)
{
    // Truncates to whole samples: 0.25 s is 5512.5 and becomes 5512. A count of zero skips the
    // loop and returns an empty list.
    const int count = static_cast<int>(seconds * kRate);
    std::vector<float> samples(static_cast<size_t>(count));
    uint32_t noise = 12345u;
    float phase = 0.f;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        float frequency = from + (to - from) * t;
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // glides.
        phase += frequency / kRate;
        // Rises from 0 over 0.002 s, about 44 samples, so a tone does not start with a click.
        float attack = std::min(1.f, static_cast<float>(i) / (0.002f * kRate));
        // Decay is measured over the whole tone, not per second: a decay of 6 ends near e^-6,
        // about 0.0025 of full level, whatever the length.
        float envelope = attack * std::exp(-decay * t);
        samples[static_cast<size_t>(i)] = volume * envelope * Oscillate(wave, phase, noise);
    }
    return samples;
}

// Each note is a separate Tone, so phase and attack restart at its beginning. A rest truncates its
// length just as Tone does, which keeps both equally long.
std::vector<float> Melody(Wave wave, const std::vector<Note>& notes, float volume, float decay = 3.f)
{
    std::vector<float> samples;
    for (const Note& note : notes) {
        std::vector<float> part =
            note.frequency > 0.f ? Tone(wave, note.frequency, note.frequency, note.seconds, volume, decay)
                                 : std::vector<float>(static_cast<size_t>(note.seconds * kRate), 0.f);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return samples;
}

void Add(std::vector<float>& into, const std::vector<float>& other, float gain = 1.f)
{
    // Grows the target with silence when the other list is longer, so no tail is cut. The sums are
    // not limited here; the gains must leave headroom.
    if (into.size() < other.size()) into.resize(other.size(), 0.f);
    for (size_t i = 0; i < other.size(); ++i) into[i] += gain * other[i];
}

engine::AudioClipRef Clip(const std::string& name, std::vector<float> samples)
{
    return engine::AudioClip::Create(name, std::move(samples), kRate);
}

// Note frequencies of the C major scale and its neighbours.
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.f, A4 = 440.f, B4 = 493.88f;
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A3 = 220.f, G3 = 196.f, F3 = 174.61f;

// Lead and bass start together, and the result is as long as the longer part. The bass is kept
// much quieter and decays more slowly.
std::vector<float> Loop(const std::vector<Note>& lead, const std::vector<Note>& bass)
{
    std::vector<float> music = Melody(Wave::Triangle, lead, 0.25f, 2.f);
    Add(music, Melody(Wave::Square, bass, 0.08f, 1.f));
    return music;
}

SoundBank Build()
{
    SoundBank bank;
    // Forty-two effect slots: soft blips by default, the named ones given their own voice.
    for (int i = 0; i < 42; ++i) {
        // Each slot starts 25 Hz above the previous one and glides up by a fifth of its pitch:
        // slot 0 runs from 300 to 360 Hz, slot 41 from 1325 to 1590 Hz.
        float base = 300.f + 25.f * static_cast<float>(i);
        bank.effects.push_back(
            Clip("sfx_" + std::to_string(i), Tone(Wave::Sine, base, base * 1.2f, 0.12f, 0.4f)));
    }
    // These assignments replace clips by index, so the loop must have filled the slots first.
    // Doubling a frequency raises it an octave: C5 * 2 is 1046.5 Hz.
    bank.effects[26] =
        Clip("sfx_key", Melody(Wave::Sine, {{E5, 0.07f}, {G5, 0.07f}, {C5 * 2.f, 0.18f}}, 0.45f));
    bank.effects[27] =
        Clip("sfx_lose", Melody(Wave::Triangle, {{G4, 0.25f}, {F4, 0.25f}, {E4, 0.25f}, {C4, 0.6f}}, 0.5f));
    bank.effects[31] = Clip("sfx_coin", Melody(Wave::Square, {{B4 * 2.f, 0.05f}, {E5 * 2.f, 0.2f}}, 0.25f));
    bank.effects[32] =
        Clip("sfx_spin_reward",
             Melody(Wave::Triangle, {{C5, 0.1f}, {E5, 0.1f}, {G5, 0.1f}, {C5 * 2.f, 0.4f}}, 0.45f));
    bank.effects[35] = Clip("sfx_spin_start", Tone(Wave::Square, 200.f, 900.f, 0.4f, 0.25f, 2.f));
    bank.effects[41] = Clip(
        "sfx_win", Melody(Wave::Triangle, {{C5, 0.12f}, {E5, 0.12f}, {G5, 0.12f}, {C5 * 2.f, 0.5f}}, 0.5f));

    bank.buttonClick = Clip("button_click", Tone(Wave::Sine, 900.f, 600.f, 0.05f, 0.4f, 10.f));
    // Frequencies are 0 because noise ignores them; calling Tone directly does not treat 0 as a
    // rest, as Melody would.
    bank.hits = {Clip("hit_swish", Tone(Wave::Noise, 0.f, 0.f, 0.18f, 0.35f, 8.f)),
                 Clip("hit_thump", Tone(Wave::Sine, 160.f, 60.f, 0.15f, 0.7f, 7.f))};
    bank.deaths = {Clip("death_ghost", Tone(Wave::Sine, 700.f, 150.f, 0.6f, 0.45f, 3.f)),
                   Clip("death_human", Tone(Wave::Triangle, 400.f, 90.f, 0.5f, 0.5f, 4.f))};
    std::vector<float> crack = Tone(Wave::Noise, 0.f, 0.f, 0.25f, 0.45f, 9.f);
    // The low thud lasts 0.2 s against 0.25 s of noise, so the noise alone finishes the sound.
    Add(crack, Tone(Wave::Sine, 120.f, 50.f, 0.2f, 0.5f, 6.f));
    bank.boxBreak = Clip("box_break", std::move(crack));
    bank.spinTick = Clip("spin_tick", Tone(Wave::Square, 1200.f, 1200.f, 0.03f, 0.35f, 4.f));

    const float q = 0.25f;  // a quarter note at 120 beats per minute
    // Lead and bass both add up to 16 q, or 4 s. Keep the totals equal when editing, or one part
    // runs on alone before the track ends.
    bank.music.push_back(Clip("music_home", Loop({{C5, q},
                                                  {E5, q},
                                                  {G5, q},
                                                  {E5, q},
                                                  {D5, q},
                                                  {C5, q},
                                                  {D5, 2 * q},
                                                  {A4, q},
                                                  {C5, q},
                                                  {E5, q},
                                                  {C5, q},
                                                  {B4, q},
                                                  {G4, q},
                                                  {C5, 2 * q}},
                                                 {{C4, 4 * q}, {G3, 4 * q}, {A3, 4 * q}, {G3, 4 * q}})));
    // Both parts add up to 8 q, or 2 s, counting the rest in the lead.
    bank.music.push_back(
        Clip("music_seeker", Loop({{A4, q}, {0.f, q}, {C5, q}, {A4, q}, {E5, q}, {D5, q}, {C5, q}, {B4, q}},
                                  {{A3, 2 * q}, {A3, 2 * q}, {F3, 2 * q}, {G3, 2 * q}})));
    // The two half-length notes count as one q, and the closing rest brings the lead to the bass's
    // 8 q.
    bank.music.push_back(
        Clip("music_hider",
             Loop({{E5, q / 2}, {D5, q / 2}, {C5, q}, {G4, q}, {A4, q}, {C5, q}, {D5, 2 * q}, {0.f, q}},
                  {{C4, 2 * q}, {F3, 2 * q}, {G3, 2 * q}, {C4, 2 * q}})));
    return bank;
}

}  // namespace

// The first call pays for all the synthesis; later calls return the same bank. Initialisation of a
// local static is thread-safe in C++, and the reference stays valid until static objects are
// destroyed at exit.
const SoundBank& SoundBank::Get()
{
    static const SoundBank bank = Build();
    return bank;
}

}  // namespace content
