/*
 * Logs an error naming the map when, on enabling, its own object has no NavMeshSurface or one that
 * holds no mesh; otherwise it returns without a word.
 */
#include "content/levels/LevelNavMeshCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"

namespace content {

void LevelNavMeshCheck::OnEnable()
{
    const auto* surface = gameObject().GetComponent<engine::NavMeshSurface>();
    if (surface != nullptr && surface->hasMesh()) return;
    engine::Log::Error(map +
                       ": the navigation mesh bake gave no mesh (no walkable floor is left between "
                       "the walls and obstacles for agents of this size)");
}

}  // namespace content
