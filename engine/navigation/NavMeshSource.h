#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A piece of static geometry a navigation mesh is baked from: a box (floor, wall, obstacle) or a
// triangle mesh, in world space.
//
// A surface is walkable where it faces up within the agent's slope limit and there is agentHeight of
// free space above it; triangles count from either side, so mesh winding does not matter. A source
// that is not walkable still blocks, but no agent stands on it: use that for wall and obstacle tops
// that would otherwise become unreachable islands.
struct NavMeshSource {
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    // Box: centre and full size in metres, rotated about the centre.
    Vector3 center{0.f};
    Vector3 size{1.f};
    Quaternion rotation = QuaternionIdentity;
    // Mesh: vertices taken through transform into world space; every three indices make a triangle.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    Matrix4 transform{1.f};
    bool walkable = true;

    static NavMeshSource Box(Vector3 center, Vector3 size, Quaternion rotation = QuaternionIdentity,
                             bool walkable = true);
    static NavMeshSource Mesh(std::vector<Vector3> vertices, std::vector<int> indices,
                              Matrix4 transform = Matrix4(1.f), bool walkable = true);
};

}  // namespace engine
