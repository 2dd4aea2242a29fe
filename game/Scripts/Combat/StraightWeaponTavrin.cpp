/*
 * Finds the valid targets in a sphere around the object with one overlap query and hands them to
 * OnAttackableObjectInRange as it goes. DetectAttack only logs around that probe, so any effect on
 * a target comes from the callback's listeners.
 */
#include "game/Scripts/Combat/StraightWeaponTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

void StraightWeaponTavrin::DetectAttack()
{
    engine::Log::Info("Detecting attack");
    if (Raycast(transform().forward())) engine::Log::Info("Detected attack: ");
}

IAttackableObjectTavrin* StraightWeaponTavrin::Raycast(engine::Vector3 direction)
{
    (void)direction;
    IAttackableObjectTavrin* last = nullptr;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(transform().position(), range, attackLayer)) {
        if (!collider->CompareTag(TagNamesTavrin::Attackable)) continue;
        auto* target = collider->GetComponent<IAttackableObjectTavrin>();
        if (!target || !target->CanAttack()) continue;
        // Raised per collider, not per object: two matching colliders on one object raise it
        // twice.
        OnAttackableObjectInRange.Invoke(target);
        last = target;
    }
    return last;
}
