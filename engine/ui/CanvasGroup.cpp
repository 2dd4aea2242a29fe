#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Calls fn on every live group from the object upwards until one ignores its parents; stops early
// when fn returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn)
{
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* group = ComponentCast<CanvasGroup>(component.get());
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!fn(*group)) return;
            if (group->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha)
{
    alpha_ = std::isfinite(alpha) ? Clamp01(alpha) : 0.f;
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    RefreshSelectables();
}

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object)
{
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        interactable = group.interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

void CanvasGroup::OnEnable()
{
    RefreshSelectables();
}
void CanvasGroup::OnDisable()
{
    RefreshSelectables();
}

void CanvasGroup::RefreshSelectables() const
{
    // Tints are state, not derived on draw, so the controls below have to hear about the change.
    for (Selectable* selectable : gameObject().GetComponentsInChildren<Selectable>())
        selectable->RefreshTint();
}

}  // namespace engine::ui
