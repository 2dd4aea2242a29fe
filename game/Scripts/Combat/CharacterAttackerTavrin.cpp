/*
 * Holds what the concrete attackers share: the switch for scanning, the ray test and the layer
 * mask. While scanning is on, FixedUpdate runs the subclass's DetectAttack, which can ask
 * AnyTargetInReach first and then cast rays through Raycast. Both work on attackLayer, which
 * starts at 0, so a mask has to be set before a scan can find anything.
 */
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
// CharacterTavrin.h needs these complete (its inline setters build handles to them).
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

void CharacterAttackerTavrin::FixedUpdate()
{
    if (isActiving) DetectAttack();
}

void CharacterAttackerTavrin::SetOwner(CharacterTavrin* newOwner)
{
    owner = newOwner;
}

IAttackableObjectTavrin* CharacterAttackerTavrin::Raycast(engine::Vector3 direction)
{
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform().position(), direction, hit, range, attackLayer)) return nullptr;
    if (!hit.collider->CompareTag(TagNamesTavrin::Attackable)) return nullptr;
    // Looks on the collider's own object, not its parents, so the attackable component must sit
    // beside the collider.
    auto* target = hit.collider->GetComponent<IAttackableObjectTavrin>();
    if (!target || !target->CanAttack()) return nullptr;
    // Listeners run inside this call, before the caller receives the target.
    OnAttackableObjectInRange.Invoke(target);
    return target;
}

bool CharacterAttackerTavrin::AnyTargetInReach() const
{
    const auto obstacles = static_cast<int32_t>(1u << LayerConstantsTavrin::OBSTACLE_LAYER);
    // With the obstacle bit left in, a nearby wall alone would give true and no scan beside it
    // would be skipped.
    return engine::Physics::AnySolidBoundsNear(transform().position(), range, attackLayer & ~obstacles);
}

void CharacterAttackerTavrin::SetLayer(std::span<const int> layers)
{
    // Unsigned so layer 31 does not shift into the sign bit; & 31 is the modulo that also maps negative
    // layers onto 0..31.
    uint32_t mask = 0;
    // Layers 3 and 5 give 8 | 32 = 40; layer -1 wraps to bit 31.
    for (int layer : layers) mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
    attackLayer = static_cast<int32_t>(mask);
}
