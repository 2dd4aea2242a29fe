#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioMixer;

// A mixing stage: its volume (in decibels, through an exposed parameter) applies to every source
// routed to it and to its child groups.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    // "Master", "Master/SFX", ...
    const std::string& path() const { return path_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }
    // The linear gain of this group and its ancestors together.
    float gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    std::string path_;
    std::string volumeParameter_;
    AudioMixerGroup* parent_ = nullptr;
    AudioMixer* mixer_ = nullptr;
};

// Groups in a tree under "Master" and exposed float parameters in decibels that drive their volumes.
class AudioMixer {
public:
    explicit AudioMixer(std::string name = "MainMixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    // Adds a group under parent (the root when null), its volume driven by the exposed parameter
    // (none when empty; then it stays at 0 dB).
    AudioMixerGroup& AddGroup(const std::string& name, AudioMixerGroup* parent,
                              const std::string& volumeParameter);
    // The groups whose path contains the text, in creation order (the first is what callers take).
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Sets an exposed parameter; false (and nothing set) when no such parameter is exposed.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // Every SetFloat, in order, for tests and the automation driver.
    const std::vector<std::pair<std::string, float>>& parameterWrites() const { return writes_; }

    static float DecibelsToLinear(float decibels);

    // The usual game mixer: "Master" (MasterVolume) with "Music" (MusicVolume) and "SFX" (SfxVolume).
    static std::shared_ptr<AudioMixer> CreateDefault();

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::unordered_map<std::string, float> parameters_;
    std::vector<std::pair<std::string, float>> writes_;
};

}  // namespace engine
