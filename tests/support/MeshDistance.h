#pragma once

#include "engine/render/Mesh.h"

namespace test {

// The farthest a point of one mesh's surface (a corner, an edge's or a triangle's middle) lies from
// the surface of the other, both ways round: how far apart the two outlines can be seen, in the
// meshes' units.
float MeshDistance(const engine::Mesh& a, const engine::Mesh& b);

}  // namespace test
