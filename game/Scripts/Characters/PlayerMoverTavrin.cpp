/*
 * Caches a walking speed and turns input into agent displacements. ResetMovementSpeed must run
 * again after the stored level changes. With the defaults, level 3 gives 10 + 0.5 x 3 = 11.5 units
 * per second, or 0.23 units in a 0.02 s frame.
 */
#include "game/Scripts/Characters/PlayerMoverTavrin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

void PlayerMoverTavrin::ResetMovementSpeed()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const int level = data ? data->MoveSpeedLevel() : 0;
    currentMovementSpeed = baseMovementSpeed + speedIncrease * static_cast<float>(level);
}

void PlayerMoverTavrin::OnChangeMovementInput(float hor, float ver)
{
    if (!navMeshAgent || !mainBody) return;
    const engine::Vector3 direction = mainBody->forward() * ver + mainBody->right() * hor;
    navMeshAgent->Move(direction * currentMovementSpeed * engine::Time::deltaTime());
}
