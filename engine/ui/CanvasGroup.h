#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Settings shared by a subtree of interface elements. While enabled on an active object:
// - alpha (0..1, default 1) multiplies the colour alpha of every graphic below and at it;
// - interactable = false makes every button, slider and joystick below non-interactable (they still
//   take the pointer, as the topmost target, but do nothing), e.g. a screen that is closing;
// - blocksRaycasts = false makes the subtree invisible to pointers (they go to what lies beneath).
// ignoreParentGroups stops the groups above from applying here.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // What the groups at and above an object decide for it.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshSelectables() const;

    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
