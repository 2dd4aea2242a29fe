#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

void NavMeshSurface::OnEnable()
{
    if (!sources_.empty()) Bake();
}

void NavMeshSurface::OnDisable()
{
    // The world keeps its services until every object is gone, so this is safe during teardown.
    if (auto* navigation = gameObject().world().FindSubsystem<NavMeshWorld>())
        navigation->Remove(GetInstanceID());
    meshId_ = 0;
}

bool NavMeshSurface::Bake()
{
    if (!isActiveAndEnabled()) return false;
    // Inactive ones too: the level's crates are enabled after the surface that bakes under them.
    const std::vector<NavMeshObstacle*> obstacles =
        gameObject().GetComponentsInChildren<NavMeshObstacle>(true);
    meshId_ =
        gameObject().world().Subsystem<NavMeshWorld>().Bake(sources_, settings_, GetInstanceID(), obstacles);
    return meshId_ != 0;
}

}  // namespace engine
