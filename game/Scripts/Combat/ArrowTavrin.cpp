#include "game/Scripts/Combat/ArrowTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
// CharacterTavrin.h needs these complete (its inline setters build handles to them).
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

void ArrowTavrin::Awake()
{
    rb = GetComponent<engine::Rigidbody>();
    bx = GetComponent<engine::BoxCollider>();
    if (!rb || !bx) engine::Log::Error("ArrowTavrin '" + name() + "': needs a Rigidbody and a BoxCollider");
}

void ArrowTavrin::OnEnable()
{
    if (!firstEnable) return;
    firstEnable = false;
    SetFlying();
}

void ArrowTavrin::Shoot(CharacterTavrin* shooter, const engine::Transform& startPosition,
                        engine::Vector3 force)
{
    owner = shooter;
    hasOwner = shooter != nullptr;
    ownerLayer = shooter ? shooter->gameObject().layer() : 0;
    SetFlying();
    transform().SetRotation(startPosition.rotation());
    if (!rb) return;
    rb->SetVelocity(engine::Vector3(0.f));
    rb->SetAngularVelocity(engine::Vector3(0.f));
    rb->AddForce(force, engine::ForceMode::Impulse);
}

void ArrowTavrin::OnTriggerEnter(engine::Collider& other)
{
    // A stuck arrow is solid and no longer a trigger; entries of the step it stuck in may still arrive.
    if (!isFlying) return;
    if (other.CompareTag(TagNamesTavrin::Attackable)) {
        auto* target = other.GetComponentInParent<IAttackableObjectTavrin>();
        if (!target || IsShooterSide(other)) return;
        target->BeAttacked(owner.Get(), AttackType::Kill);
        Recyle();
    } else if (other.CompareTag(TagNamesTavrin::Wall)) {
        Stick();
    }
}

void ArrowTavrin::SetFlying()
{
    isFlying = true;
    if (rb) rb->SetIsKinematic(false);
    if (bx) bx->SetIsTrigger(true);
}

void ArrowTavrin::Stick()
{
    isFlying = false;
    if (rb) rb->SetIsKinematic(true);
    if (bx) bx->SetIsTrigger(false);
}

bool ArrowTavrin::IsShooterSide(const engine::Collider& other) const
{
    if (!hasOwner) return false;
    // Its own colliders, whether on the character or on its model; once the shooter is gone its team
    // is still known by the layer.
    if (CharacterTavrin* shooter = owner.Get()) {
        if (other.GetComponentInParent<CharacterTavrin>() == shooter) return true;
    }
    return other.gameObject().layer() == ownerLayer;
}
