#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Simple shapes built in code, centred on the origin, with outward normals and 0..1 uvs.
class MeshFactory {
public:
    // An axis-aligned box of the given full size (default a 1 m cube); uvs per face.
    static std::shared_ptr<Mesh> Cube(Vector3 size = Vector3(1.f));
    // A UV sphere; segments around (>= 3) and rings top to bottom (>= 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Upright along Y: total height (at least 2 * radius) from hemisphere tip to tip, like a character.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                                         int rings = 8);
    // A square in the XY plane facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2(1.f));
    // A square in the XZ plane facing up (+Y): floors.
    static std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10.f));
    // An upright cylinder along Y of the given full height.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
};

}  // namespace engine
