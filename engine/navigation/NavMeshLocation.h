#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// A point already put onto a mesh (its polygon found), to start several rays or paths from without
// searching for its polygon each time. Stale once its mesh goes away or is baked again; queries from
// a stale location fail as from a point off every mesh.
struct NavMeshLocation {
    Vector3 position{0.f};  // on the mesh, or the point itself when it was not near one
    uint32_t polygon = 0;   // 0: not on a mesh
    int meshId = 0;
};

}  // namespace engine
