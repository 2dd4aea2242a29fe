/*
 * Builds shared sound clips and replaces a sample rate of zero or less with 44100.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate)
{
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), sampleRate > 0 ? sampleRate : 44100));
}

}  // namespace engine
