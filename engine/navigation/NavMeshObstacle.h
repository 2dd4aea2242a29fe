#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class NavMeshWorld;

// A box, in its object's space (a unit cube around the origin by default, so it follows the object's
// position, turn and scale), that agents moved directly (NavMeshAgent::Move) cannot enter: they stop at
// its sides, their radius away, and slide along them. It does not carve the mesh, so planned paths still
// cross it; it is meant for things that can go away (a crate that breaks), where a baked hole would stay.
class NavMeshObstacle final : public Behaviour {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = glm::max(size, Vector3(0.f)); }

    // Point moved out of the box seen from above, to the nearest side grown by radius; unchanged when
    // it is not inside, or when a body standing at point and height tall is wholly above or below it.
    Vector3 PushOut(Vector3 point, float radius, float height) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 center_{0.f};
    Vector3 size_{1.f};
    NavMeshWorld* navigation_ = nullptr;  // set while registered
};

}  // namespace engine
