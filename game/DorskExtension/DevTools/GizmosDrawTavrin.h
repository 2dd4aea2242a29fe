#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace DorskExtension::DevTools {

// An editor marker: a solid sphere of radius `size` in gizmosColor at the object's position, for
// whatever draws scene markers (the game itself never does).
class GizmosDrawTavrin : public engine::Behaviour {
public:
    struct Sphere {
        engine::Vector3 center{0.f};
        float radius = 1.f;
        engine::Color color{1.f};
    };

    // Adds this marker's sphere.
    void OnDrawGizmos(std::vector<Sphere>& out) const;

    float size = 1.f;
    engine::Color gizmosColor{1.f, 1.f, 0.f, 1.f};
};

}  // namespace DorskExtension::DevTools
