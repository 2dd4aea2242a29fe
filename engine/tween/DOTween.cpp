/*
 * Forwards tween calls to the TweenManager of the current world. Kills and queries find it through
 * Existing and answer 0 or false when there is no world or no manager yet. Sequence is the
 * exception: it has to return a usable object, so it goes through TweenManager::Current.
 */
#include "engine/tween/DOTween.h"

#include "engine/tween/TweenManager.h"

namespace engine::DOTween {

namespace {

// Queries must not create the manager of a world that never tweened.
TweenManager* Existing()
{
    World* world = World::Current();
    return world ? world->FindSubsystem<TweenManager>() : nullptr;
}

}  // namespace

engine::Sequence Sequence()
{
    return engine::Sequence(TweenManager::Current().CreateSequence());
}

int Kill(const TweenId& id, bool complete)
{
    TweenManager* manager = Existing();
    // Without a manager there are no tweens to kill, so 0 is the true count.
    return manager ? manager->Kill(id, complete) : 0;
}

int KillTarget(const Object& target, bool complete)
{
    TweenManager* manager = Existing();
    return manager ? manager->KillTarget(target, complete) : 0;
}

int KillAll(bool complete)
{
    TweenManager* manager = Existing();
    return manager ? manager->KillAll(complete) : 0;
}

bool IsTweening(const TweenId& id)
{
    TweenManager* manager = Existing();
    return manager && manager->IsTweening(id);
}

int TotalActiveTweens()
{
    TweenManager* manager = Existing();
    return manager ? manager->activeCount() : 0;
}

}  // namespace engine::DOTween
