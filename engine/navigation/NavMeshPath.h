#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // the last corner is the destination (on the mesh)
    Partial,   // the destination cannot be reached; the last corner is the nearest reachable point
    Invalid,   // no path at all: no corners
};

// A path on a navigation mesh: the corners to walk through in order, the first at the start.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear()
    {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
