#pragma once

#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Static queries and settings on the current world's PhysicsWorld (see PhysicsWorld.h for the
// contracts). Layer masks have bit n set for layer n. Without a current world every query finds
// nothing and logs an error.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest solid collider on the ray; triggers are never hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // Every solid collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Every collider touching the sphere, triggers included, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
    // Cheap and allocation-free: false means no ray of length radius from center can hit a solid
    // collider on the mask (true may still find nothing). See PhysicsWorld::AnySolidBoundsNear.
    static bool AnySolidBoundsNear(Vector3 center, float radius, int layerMask = kDefaultRaycastLayers);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    static void SyncTransforms();
};

}  // namespace engine
