#pragma once

#include <string>
#include <vector>

namespace engine {

// A named moment of a clip, delivered to the receivers on the animator's object when the playhead
// crosses it.
struct AnimationEventKey {
    std::string name;
    float time = 0.f;  // seconds from the clip start, 0 <= time <= the clip's duration
};

// The timing of one animation: no pose data, only how long it runs and what it announces.
// Poses are procedural; a renderer reads the animator's current state and normalized time.
struct AnimationClip {
    std::string name;
    float duration = 1.f;                     // seconds at speed 1, > 0
    bool loop = false;                        // a looping clip repeats and raises its events on every loop
    std::vector<AnimationEventKey> events{};  // kept sorted by time (stable) once in a controller
};

}  // namespace engine
