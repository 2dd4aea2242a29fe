#include "game/Scripts/Combat/ConeAttackerTavrin.h"

#include <algorithm>
#include <utility>

#include "game/DorskExtension/Common/TransformExtension.h"
// CharacterTavrin.h needs these complete (its inline setters build handles to them).
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"

void ConeAttackerTavrin::DetectAttack()
{
    if (!AnyTargetInReach()) return;
    DorskExtension::TransformExtension::GetConeDirectionVectors(transform(), catchAngle, numOfRay,
                                                                directions);
    for (const engine::Vector3& direction : directions) {
        IAttackableObjectTavrin* target = Raycast(direction);
        if (!target) continue;
        const int32_t id = target->GetID();
        if (HasCatched(id)) continue;
        // Found through GetComponent, so always a component; the handle turns null if it is destroyed.
        catchedObject.push_back(
            {id, target, engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(target))});
    }
}

void ConeAttackerTavrin::Attack()
{
    // Taken out first: a blow may lead back here (a death that resets this attacker), and the next
    // swing starts from an empty list whatever happens.
    std::vector<Catched> struck = std::exchange(catchedObject, {});
    CharacterTavrin* agent = Owner();
    for (const Catched& entry : struck) {
        if (entry.alive) entry.object->BeAttacked(agent, AttackType::Kill);
    }
}

void ConeAttackerTavrin::SetOwner(CharacterTavrin* newOwner)
{
    CharacterAttackerTavrin::SetOwner(newOwner);
    catchedObject.clear();
}

bool ConeAttackerTavrin::HasCatched(int32_t id) const
{
    return std::any_of(catchedObject.begin(), catchedObject.end(),
                       [id](const Catched& entry) { return entry.id == id; });
}
