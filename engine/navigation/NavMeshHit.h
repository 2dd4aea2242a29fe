#pragma once

#include "engine/math/Math.h"

namespace engine {

// The result of NavMesh::SamplePosition and NavMesh::Raycast.
struct NavMeshHit {
    // Sampling: the nearest point on the mesh. Ray: where the ray was blocked, or its end when not.
    // When a query finds nothing, this is the query's source point: check hit (or the return value).
    Vector3 position{0.f};
    // Ray: the normal of the mesh edge that blocked it (horizontal). Sampling: up.
    Vector3 normal{0.f};
    // Metres from the query's source point to position; infinity when sampling found nothing.
    float distance = 0.f;
    // Area bits of the polygon at position (1: the one walkable area); 0 when nothing was found.
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
