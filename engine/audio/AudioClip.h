#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A sound in memory: mono float samples in -1..1 at a sample rate. Clips have instance ids, so the
// game can tell two clips apart by identity.
class AudioClip final : public Object {
public:
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate = 44100);

    const std::string& name() const override { return name_; }
    int frequency() const { return sampleRate_; }
    int samples() const { return static_cast<int>(data_.size()); }
    // Seconds.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(data_.size()) / sampleRate_ : 0.f; }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate)
        : name_(std::move(name)), data_(std::move(samples)), sampleRate_(sampleRate)
    {
    }

    std::string name_;
    std::vector<float> data_;
    int sampleRate_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
