/*
 * Keeps a list of enabled animators and steps them once per Update. Each animator stores its own
 * index in the list, which makes removal immediate. While a pass runs, a removed animator leaves a
 * null behind, and the list is closed up and the indices rewritten once the pass is over.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world)
{
    systemId_ = world_.AddSystem(FramePhase::Update, [this] { StepAll(); });
}

AnimationSystem::~AnimationSystem()
{
    world_.RemoveSystem(systemId_);
    // Animators may outlive the system; clearing the slot marks them as unlisted.
    for (Animator* animator : animators_) {
        if (animator) animator->systemSlot_ = -1;
    }
}

void AnimationSystem::Add(Animator& animator)
{
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++count_;
}

void AnimationSystem::Remove(Animator& animator)
{
    const int slot = animator.systemSlot_;
    // Covers an animator that was never added and one whose slot does not refer to this list.
    if (slot < 0 || static_cast<size_t>(slot) >= animators_.size() ||
        animators_[static_cast<size_t>(slot)] != &animator) {
        return;
    }
    animators_[static_cast<size_t>(slot)] = nullptr;
    animator.systemSlot_ = -1;
    --count_;
    holes_ = true;
    if (!stepping_) Compact();
}

void AnimationSystem::StepAll()
{
    const float deltaTime = Time::deltaTime();
    if (!(deltaTime > 0.f)) return;
    stepping_ = true;
    // Receivers may enable or disable animators (their own included) while events are raised: only the
    // ones listed when the pass began are stepped, and the list is only compacted afterwards.
    const size_t listed = animators_.size();
    // Access is by index because an Add during the pass may reallocate the vector.
    for (size_t i = 0; i < listed; ++i) {
        if (Animator* animator = animators_[i]) animator->Step(deltaTime);
    }
    stepping_ = false;
    if (holes_) Compact();
}

// Keeps the stepping order and renumbers the slots: from A, null, C, the last moves from slot 2 to
// slot 1.
void AnimationSystem::Compact()
{
    size_t kept = 0;
    for (Animator* animator : animators_) {
        if (!animator) continue;
        animator->systemSlot_ = static_cast<int>(kept);
        animators_[kept++] = animator;
    }
    animators_.resize(kept);
    holes_ = false;
}

}  // namespace engine
