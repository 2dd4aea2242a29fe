#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// What an obstacle of a map is drawn as. The map gives each obstacle a box and a colour name; the
// kind follows from the two, so every map's furniture reads as furniture without a list of props.
enum class PropKind {
    Block,
    Crate,
    Table,
    Shelf,
    Bed,
    Sofa,
    Lockers,
    Cabinet,
    Hedge,
    Plant,
    Display,
    Pillar,
    Car,
    Container
};

// Prop meshes that fill a block exactly: built in metres for the block's size, then expressed in the
// unit cube (centred on the origin) that the block's scale stretches back to that size, so the
// collider, the navigation and the picture agree. Colours are in the vertices (the main part takes
// the block's colour); draw them with a white material.
class PropMeshes {
public:
    // The kind for a colour name (see LevelPalette) and a box size in metres.
    static PropKind KindOf(std::string_view colorName, engine::Vector3 size);
    // A new mesh of the kind for a box of `size` whose main colour is `color`, its round parts with
    // `detail` times their segments (a shadow's stand-in takes fewer). Block: null (the level's plain
    // bevelled cube stays). `outlineShift`, when given: how far, in metres, the coarser round parts'
    // outline lies inside that of the full mesh at most. Faces wholly inside another part are left
    // out unless `allFaces` (to compare with).
    static std::shared_ptr<engine::Mesh> Build(PropKind kind, engine::Vector3 size, engine::Color color,
                                               float detail = 1.f, float* outlineShift = nullptr,
                                               bool allFaces = false);
};

}  // namespace content
