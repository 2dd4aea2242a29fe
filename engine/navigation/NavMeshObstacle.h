#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class NavMeshWorld;

// A box, in its object's space (a unit cube around the origin by default, so it follows the object's
// position, turn and scale), that agents do not enter while it is enabled: it is meant for things that
// can go away (a crate that breaks), where a baked hole would stay.
//
// Agents moved directly (NavMeshAgent::Move) stop at its sides, their radius away, and slide along
// them. An obstacle under a NavMeshSurface (itself or a descendant, active or not) when the surface
// bakes also gets polygons of its own where it stands at that moment: its box grown by the agent
// radius, in whole cells of the bake (where the mesh's simplification cuts a chord, up to a cell
// less along part of a side). While the obstacle is enabled no query, planned path or path following
// uses them (see NavMesh); once it is disabled or destroyed they are floor again. One that was not
// there at the bake only stops Move.
class NavMeshObstacle final : public Behaviour {
public:
    // The box seen from above, grown by a radius, with the heights of its bottom and top.
    struct Footprint {
        Vector3 center{0.f};            // the box's centre
        Vector3 across{1.f, 0.f, 0.f};  // unit, horizontal: the object's x axis laid flat
        Vector3 along{0.f, 0.f, 1.f};   // unit, horizontal: the object's z axis laid flat
        float halfAcross = 0.f;         // metres, radius included
        float halfAlong = 0.f;
        float bottom = 0.f;
        float top = 0.f;

        // Seen from above, strictly inside.
        bool Contains(Vector3 point) const;
        std::array<Vector3, 4> Corners() const;  // at the height of the bottom, going round
    };

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = glm::max(size, Vector3(0.f)); }

    // False when the box has no extent seen from above (a zero scale or size).
    bool FootprintOf(float radius, Footprint& footprint) const;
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
