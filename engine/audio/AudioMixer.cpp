/*
 * Turns decibel parameters into the linear gain that sources are multiplied by. Groups form a tree
 * that the mixer owns, each optionally bound to one exposed parameter. SetFloat only stores a
 * value; gain() looks it up on demand, so a change reaches the groups bound to it without any
 * update step.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

float AudioMixerGroup::gain() const
{
    float own = 1.f;
    float decibels = 0.f;
    if (!volumeParameter_.empty() && mixer_->GetFloat(volumeParameter_, decibels)) {
        own = AudioMixer::DecibelsToLinear(decibels);
    }
    // With Master at -20 dB (0.1) and SFX at -20 dB (0.1), the SFX group yields 0.01: decibels add
    // where linear gains multiply.
    return parent_ ? own * parent_->gain() : own;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent,
                                      const std::string& volumeParameter)
{
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = name;
    group->path_ = parent ? parent->path_ + "/" + name : name;
    group->volumeParameter_ = volumeParameter;
    group->parent_ = parent;
    group->mixer_ = this;
    // emplace keeps the value of a parameter that is already exposed, so several groups can share
    // one.
    if (!volumeParameter.empty()) parameters_.emplace(volumeParameter, 0.f);
    // Held by unique_ptr, so parent pointers and returned references survive growth of the vector.
    groups_.push_back(std::move(group));
    return *groups_.back();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroup*> found;
    for (const auto& group : groups_) {
        if (group->path_.find(subPath) != std::string::npos) found.push_back(group.get());
    }
    return found;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels)
{
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second = decibels;
    writes_.emplace_back(name, decibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const
{
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::DecibelsToLinear(float decibels)
{
    // -80 dB and below is silence, as a mixer's fader floor.
    return decibels <= -80.f ? 0.f : std::pow(10.f, decibels / 20.f);
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault()
{
    auto mixer = std::make_shared<AudioMixer>();
    AudioMixerGroup& master = mixer->AddGroup("Master", nullptr, "MasterVolume");
    mixer->AddGroup("Music", &master, "MusicVolume");
    mixer->AddGroup("SFX", &master, "SfxVolume");
    return mixer;
}

}  // namespace engine
