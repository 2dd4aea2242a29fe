/*
 * Keeps a pet trailing its target with two alternating checks. Setup swaps the pooled model and
 * arms the pet. Update then runs CheckMove while it rests and Move while it walks, and isMoving
 * decides which. The gap between the two distances prevents flicker: with 5 and 2, a pet at 5.1
 * units sets off and walks until it is under 2.
 */
#include "game/Scripts/Characters/PetTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/DorskExtension/Common/Vector3Extension.h"
#include "game/Scripts/Characters/PetModelTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"

using DorskExtension::Common::PoolObjects;

void PetTavrin::Setup(engine::Transform* target, std::shared_ptr<PetDataTavrin> data)
{
    // Cleared first, so that a call without data leaves Update doing nothing.
    isSettedUp = false;
    followerTarget = target;
    isMoving = false;
    if (target)
        transform().SetPosition(
            DorskExtension::Vector3Extension::GetRandomInRange(target->position(), 1.f, 0.f, 1.f));
    // The old model goes back to the pool before a new one is taken, even when data is null.
    if (PetModelTavrin* previous = model.Get()) {
        if (PoolObjects* pool = PoolObjects::Ins()) pool->DestroyObject(previous);
    }
    model = nullptr;
    if (!data) return;
    isSettedUp = true;
    PoolObjects* pool = PoolObjects::Ins();
    PetModelTavrin* spawned = pool ? pool->SpawnObject<PetModelTavrin>(data->Model, &transform()) : nullptr;
    model = spawned;
    if (!spawned) return;
    spawned->transform().SetLocalRotation(engine::QuaternionIdentity);
    spawned->SetAnimation(PetModelTavrin::PetState::Idle);
}

void PetTavrin::Update()
{
    if (!isSettedUp || !followerTarget) return;
    if (isMoving) {
        Move();
    } else {
        CheckMove();
    }
}

void PetTavrin::CheckMove()
{
    curDistance = glm::length(followerTarget->position() - transform().position());
    if (curDistance <= allowedDistance) return;
    isMoving = true;
    if (PetModelTavrin* look = model.Get()) look->SetAnimation(PetModelTavrin::PetState::Run);
}

void PetTavrin::Move()
{
    const engine::Vector3 target = followerTarget->position();
    engine::Vector3 direction = target - transform().position();
    const float length = glm::length(direction);
    // Standing on the target gives a length near 0; the zero direction avoids dividing by it.
    direction = length > 0.00001f ? direction / length : engine::Vector3(0.f);
    transform().SetPosition(transform().position() + direction * engine::Time::deltaTime() * followSpeed);
    transform().LookAt(target);
    // Measured again after the step, so that the pet can stop in the frame in which it arrives.
    curDistance = glm::length(target - transform().position());
    if (curDistance >= targerDistance) return;
    isMoving = false;
    if (PetModelTavrin* look = model.Get()) look->SetAnimation(PetModelTavrin::PetState::Idle);
}
