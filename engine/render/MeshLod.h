#pragma once

#include <memory>

#include "engine/math/Math.h"

namespace engine {

class Mesh;
struct DrawItem;

// A coarser stand-in for a mesh, drawn where one metre of the mesh spans at most `pixelsPerMetre`
// pixels of the target: its builder sets that so that the outline moves by less than a pixel there.
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    float pixelsPerMetre = 0.f;
};

// How many pixels of a target one metre of the item's mesh spans where the item stands: `focal` is
// the projection's vertical scale times half the target's height in pixels.
float PixelsPerMetre(const DrawItem& item, const Matrix4& viewProjection, float focal);

// The coarsest of the item's stand-ins that holds at `pixelsPerMetre`, else its own mesh.
const Mesh* MeshForDetail(const DrawItem& item, float pixelsPerMetre);

}  // namespace engine
