#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshWorld;
namespace detail {
class NavMeshData;
}

// Moves its object along navigation-mesh paths. Stepped by NavMeshWorld after Update, on scaled time.
//
// | state             | who owns the position                                                      |
// |-------------------|----------------------------------------------------------------------------|
// | disabled/inactive | the game: the transform moves freely, the agent has no path                 |
// | enabled, on mesh  | the agent: it writes the transform every step; a transform moved by hand is |
// |                   | taken as a teleport (snapped onto the mesh, the path planned again)          |
// | enabled, off mesh | nobody: the agent tries to snap onto a mesh every step and when one loads    |
//
// Following a path: speed rises and falls by at most `acceleration` per second up to `speed`, the
// heading follows the path corners exactly (so the agent never cuts a corner into a wall), and with
// autoBraking it slows down to stop `stoppingDistance` short of the end. Every move goes through the
// mesh surface, so agents never leave it or pass walls. Agents with separation on keep `radius` apart
// from each other (see NavMeshWorld); the others walk through everything.
class NavMeshAgent : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Plans a path to the point on the agent's mesh nearest to target (searched within 2 m sideways
    // and the agent's height up or down). False, keeping the previous destination and path, when
    // there is no such point or no path; false with a warning when disabled or off the mesh.
    bool SetDestination(Vector3 target);
    // The destination on the mesh; the agent's position when none was set.
    Vector3 destination() const { return hasDestination_ ? destination_ : position_; }
    void ResetPath();

    // Moves by the displacement over the mesh surface, sliding along its edges and the sides of
    // obstacles (y follows the surface). Does not change velocity. Ignored when disabled or off the mesh.
    void Move(Vector3 displacement);
    // Teleports to the mesh point nearest to position (within the agent's query box); drops the path
    // and the velocity. False, with nothing changed, when no mesh is there. A disabled agent only
    // moves its transform; it snaps onto the mesh when enabled.
    bool Warp(Vector3 position);

    // Metres per second, >= 0 (default 3.5).
    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond);
    // Degrees per second the object turns towards its movement, >= 0 (default 120).
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // Metres per second squared for speeding up and braking, >= 0 (default 8).
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecondSquared);
    // The agent stops this far (metres, >= 0) before the end of its path (default 0).
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres);
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }
    // A stopped agent keeps its path but brakes to a halt.
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool stopped) { isStopped_ = stopped; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    // Size of the character, for game code; the mesh's own bake settings decide the wall clearance.
    float radius() const { return radius_; }
    void SetRadius(float metres);
    float height() const { return height_; }
    void SetHeight(float metres);
    // Whether this agent is kept apart from the other separating agents (default off).
    bool separation() const { return separation_; }
    void SetSeparation(bool on) { separation_ = on; }

    // Metres per second actually moved in the last step; zero once arrived or stuck.
    Vector3 velocity() const { return velocity_; }
    // Where the path asked to go in the last step, at the speed it asked for.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // Metres left along the path corners, seen from above; 0 without a path.
    float remainingDistance() const;
    // The path stays after arrival (remainingDistance then ~0) until ResetPath, Warp or a new destination.
    bool hasPath() const { return !path_.corners.empty(); }
    // Paths are planned at once, so never pending.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    bool isOnNavMesh() const;
    // The agent's position on the mesh (written to the transform every step).
    Vector3 nextPosition() const { return position_; }

private:
    friend class NavMeshWorld;

    void Step(NavMeshWorld& navigation, float deltaTime);
    void OnMeshesChanged(NavMeshWorld& navigation);
    // Shifts the agent over the mesh surface without touching its path, speed or velocity: the path's
    // next corner is simply walked to from the new spot.
    void Nudge(Vector3 displacement);
    int meshId() const { return meshId_; }
    NavMeshWorld* Navigation() const;
    detail::NavMeshData* CurrentMesh() const;
    bool SnapOnto(NavMeshWorld& navigation, Vector3 point);
    void DropFromMesh();
    bool Plan();
    void WriteTransform();
    void AdvanceCorners();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 8.f;
    float stoppingDistance_ = 0.f;
    bool autoBraking_ = true;
    bool isStopped_ = false;
    bool updateRotation_ = true;
    float radius_ = 0.5f;
    float height_ = 2.f;
    bool separation_ = false;

    NavMeshWorld* navigation_ = nullptr;  // set while registered
    int meshId_ = 0;
    uint32_t polyRef_ = 0;
    Vector3 position_{0.f};
    Vector3 lastWritten_{0.f};
    bool hasDestination_ = false;
    Vector3 destination_{0.f};
    NavMeshPath path_;
    NavMeshPath oldPath_;     // the path before a SetDestination, restored when planning fails
    size_t cornerIndex_ = 0;  // the corner being walked to
    bool replan_ = false;
    float currentSpeed_ = 0.f;
    Vector3 heading_{0.f};
    Vector3 velocity_{0.f};
    Vector3 desiredVelocity_{0.f};
    bool warnedOffMesh_ = false;
    bool warnedNoPoint_ = false;
};

}  // namespace engine
