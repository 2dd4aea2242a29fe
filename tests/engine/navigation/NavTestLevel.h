#pragma once

#include <vector>

#include "engine/navigation/NavMeshSource.h"

namespace tavrin::test {

// A 20 x 20 floor (top at y = 0, x and z in [-10, 10]) with:
// - a wall with faces at x = 4.75 and 5.25, from z = -6 to 6, 2 high;
// - a closed room, walls 0.5 thick, whose inside (x and z in [-8.75, -3.25]) nothing can reach.
// Wall tops are not walkable. With the default settings (radius 0.5, cells 0.25) the mesh keeps
// exactly 0.5 from every wall face, and one cell more (0.75) from the floor's edge, a drop.
inline std::vector<engine::NavMeshSource> NavTestLevel()
{
    using engine::NavMeshSource;
    using engine::QuaternionIdentity;
    return {
        NavMeshSource::Box({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}),
        NavMeshSource::Box({5.f, 1.f, 0.f}, {0.5f, 2.f, 12.f}, QuaternionIdentity, false),
        NavMeshSource::Box({-6.f, 1.f, -9.f}, {6.5f, 2.f, 0.5f}, QuaternionIdentity, false),
        NavMeshSource::Box({-6.f, 1.f, -3.f}, {6.5f, 2.f, 0.5f}, QuaternionIdentity, false),
        NavMeshSource::Box({-9.f, 1.f, -6.f}, {0.5f, 2.f, 6.5f}, QuaternionIdentity, false),
        NavMeshSource::Box({-3.f, 1.f, -6.f}, {0.5f, 2.f, 6.5f}, QuaternionIdentity, false),
    };
}

// The same floor with nothing on it.
inline std::vector<engine::NavMeshSource> OpenFloor()
{
    return {engine::NavMeshSource::Box({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f})};
}

}  // namespace tavrin::test
