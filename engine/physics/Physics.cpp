/*
 * Forwards static physics calls to the PhysicsWorld subsystem of whichever world is current at the
 * moment of the call. Nothing is cached here, so switching the current world redirects the next
 * call. Without a world, queries return false, an empty list or zero gravity, and the setters do
 * nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Returns null after logging when there is no current world, so callers test the pointer before
// using it.
PhysicsWorld* Current()
{
    World* world = World::Current();
    if (!world) {
        Log::Error("Physics: no current world");
        return nullptr;
    }
    return &world->Subsystem<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask)
{
    PhysicsWorld* physics = Current();
    // The null test short-circuits, so hit keeps its old contents when there is no world.
    return physics && physics->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask)
{
    // The hit is filled and dropped; this overload costs the same as the one that returns it.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask)
{
    PhysicsWorld* physics = Current();
    return physics ? physics->RaycastAll(origin, direction, maxDistance, layerMask)
                   : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask)
{
    PhysicsWorld* physics = Current();
    return physics && physics->SphereCast(origin, radius, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask)
{
    PhysicsWorld* physics = Current();
    return physics ? physics->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

bool Physics::AnySolidBoundsNear(Vector3 center, float radius, int layerMask)
{
    PhysicsWorld* physics = Current();
    return physics && physics->AnySolidBoundsNear(center, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (PhysicsWorld* physics = Current()) physics->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB)
{
    PhysicsWorld* physics = Current();
    return physics && physics->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity()
{
    PhysicsWorld* physics = Current();
    // Zero here means there is no world, which a caller cannot tell apart from gravity really set
    // to zero.
    return physics ? physics->gravity() : Vector3(0.f);
}

void Physics::SetGravity(Vector3 gravity)
{
    if (PhysicsWorld* physics = Current()) physics->SetGravity(gravity);
}

void Physics::SyncTransforms()
{
    if (PhysicsWorld* physics = Current()) physics->SyncTransforms();
}

}  // namespace engine
