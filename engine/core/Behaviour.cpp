/*
 * Forwards enabling and routine calls to the world of the owning object, passing the behaviour
 * itself along as the host; only isActiveAndEnabled is answered directly, from the behaviour's
 * flag and its object's state.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled)
{
    gameObject().world().SetBehaviourEnabled(*this, enabled);
}

bool Behaviour::isActiveAndEnabled() const
{
    return enabled_ && gameObject().activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine)
{
    return gameObject().world().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine)
{
    if (coroutine) gameObject().world().StopRoutine(*this, coroutine);
}

void Behaviour::StopAllCoroutines()
{
    gameObject().world().StopRoutinesOf(*this);
}

}  // namespace engine
