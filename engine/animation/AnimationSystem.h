#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Steps every enabled animator of a world once per frame in the Update phase (after the behaviours'
// Update, before the routines) by the frame's scaled delta time. Animators join when enabled and
// leave when disabled; one enabled during the pass is first stepped on the next frame.
class AnimationSystem : public WorldSubsystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const { return count_; }

private:
    void StepAll();
    void Compact();

    World& world_;
    int systemId_ = 0;
    std::vector<Animator*> animators_;  // null where one left during a pass
    size_t count_ = 0;
    bool stepping_ = false;
    bool holes_ = false;
};

}  // namespace engine
