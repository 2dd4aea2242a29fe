/*
 * Runs the Bullet simulation behind the engine's colliders and rigid bodies. Each registered
 * collider owns one entry holding its Bullet object and shape, and a rigid body is simulated
 * through one collider of its object. Transforms are pushed into Bullet when change counters show
 * a difference, before steps and spatial queries, and simulated poses are written back after a
 * step. Trigger entries come from comparing this step's overlapping pairs with those of the last
 * step, and game code is called once that bookkeeping is finished.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderEntry.h"

namespace engine {

using detail::ColliderEntry;
using detail::EntryOf;
using detail::FromBt;
using detail::ToBt;

namespace {

// Smallest half extent or radius given to Bullet, so a zero size or scale does not produce a
// degenerate shape.
constexpr float kMinExtent = 1e-4f;
// Bullet's default margin eats into thin boxes; a fifth of the thinnest half extent keeps them exact.
constexpr float kBoxMargin = 0.04f;
// Continuous detection places the body this fraction of its thickness short of the wall, so the
// contact solver still sees the surface on the near side.
constexpr float kSweptSphereFraction = 0.8f;

// Orders the two ids before packing them, so (7, 3) and (3, 7) both give 3 in the high half and 7
// in the low half. Step and RemoveFromWorld unpack the halves the same way.
uint64_t PairKey(int a, int b)
{
    auto lo = static_cast<uint32_t>(std::min(a, b));
    auto hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

bool InMask(int layerMask, int layer)
{
    // The cast makes the shift unsigned, so a mask of ~0 (negative as an int) still yields a plain
    // 0 or 1. The layer must be 0..31.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

int LayerOf(const ColliderEntry& entry)
{
    // Read from the object at the time of the call and not stored in the entry, so a layer change
    // needs no rebuild.
    return entry.gameObject->layer();
}

// Fixed: takes no part in the simulation (a plain collider or a kinematic body never moves from a contact).
bool Responds(const ColliderEntry& entry)
{
    return entry.dynamic();
}

float MaxAbs(float a, float b)
{
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

struct PhysicsWorld::Impl {
    // Contacts: no narrow phase for triggers (their overlaps are tested on their own) or for pairs the
    // layer matrix or the hierarchy rules out.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl) : btCollisionDispatcher(config), impl_(impl)
        {
        }
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
        {
            // Triggers carry CF_NO_CONTACT_RESPONSE from AddToWorld, so this drops them before the
            // entries are looked up.
            if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
            ColliderEntry* ea = EntryOf(a);
            ColliderEntry* eb = EntryOf(b);
            if (!ea || !eb || (!Responds(*ea) && !Responds(*eb))) return false;
            if (!impl_.PairAllowed(*ea, *eb)) return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }

    private:
        Impl& impl_;
    };

    // Broad phase: keeps the pairs that can matter, a trigger on either side or a dynamic body. The
    // layer matrix is not tested here because a pair once refused is not reconsidered while the boxes
    // keep overlapping; it is tested at every step instead.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
        {
            ColliderEntry* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            ColliderEntry* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            if (!a || !b) return true;  // a query probe
            // Two fixed solid colliders can produce neither a contact nor a trigger entry, so
            // their pair is not kept. Because this answer is stored with the pair, a change of
            // trigger state or body needs a Rebuild.
            return a->trigger || b->trigger || Responds(*a) || Responds(*b);
        }
    };

    // A pair the filters now refuse (a layer or the matrix changed, a collider became a trigger) drops
    // its contacts at once; Bullet's own callback would leave the old ones holding the bodies.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info)
    {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!dispatcher.needsCollision(a, b)) {
            if (pair.m_algorithm) {
                // The algorithm lives in the dispatcher's pool, so it is destroyed by hand and its
                // memory handed back. Clearing the pointer lets the default callback create a new
                // one if the pair is allowed again.
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    explicit Impl(World& w) : world(w)
    {
        // Bullet's default pools hold 4096 manifolds and algorithms up front (3.6 MB); a level has a
        // few hundred at most, and a full pool only falls back to the heap.
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 256;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        config = std::make_unique<btDefaultCollisionConfiguration>(sizes);
        dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
        broadphase = std::make_unique<btDbvtBroadphase>();
        // Set before the first object is added, so every pair passes through the filter.
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                             config.get());
        dispatcher->setNearCallback(&NearCallback);
        dynamics->setGravity(ToBt(gravity));
        // Fixed colliders update their own boxes when they move; only bodies need it every step.
        dynamics->setForceUpdateAllAabbs(false);
    }

    ~Impl()
    {
        // Colliders and rigid bodies can outlive this object. Clearing their pointers keeps a
        // later ~Collider from calling Unregister on a destroyed world.
        for (auto& entry : entries) {
            dynamics->removeCollisionObject(entry->object.get());
            if (entry->collider) {
                entry->collider->physics_ = nullptr;
                entry->collider->entry_ = nullptr;
            }
            if (entry->rigidbody) entry->rigidbody->body_ = nullptr;
        }
        entries.clear();
    }

    // Row a, bit b of the matrix; a set bit means the two layers ignore each other. Both arguments
    // must be 0..31.
    bool LayersCollide(int a, int b) const { return !((ignore[a] >> b) & 1u); }

    // The rule shared by contacts, sweeps and trigger overlaps: colliders of one object, or
    // attached to the same rigid body, do not interact with each other. Two colliders with no body
    // at all both have a null attached, which must not count as a match.
    bool PairAllowed(const ColliderEntry& a, const ColliderEntry& b) const
    {
        if (&a == &b || a.gameObject == b.gameObject) return false;
        if (a.attached && a.attached == b.attached) return false;
        return LayersCollide(LayerOf(a), LayerOf(b));
    }

    // --- building ---

    std::unique_ptr<btCollisionShape> MakeShape(const detail::ColliderShape& desc, Vector3 scale,
                                                float& inner)
    {
        // A mirrored object has negative scale; its shape is built from the magnitudes.
        scale = glm::abs(scale);
        switch (desc.kind) {
            case detail::ColliderShape::Kind::Box: {
                // Bullet takes half extents: size 1 at scale 2 gives 1, and a size of 0 is raised
                // to kMinExtent.
                Vector3 half = glm::max(desc.size * scale * 0.5f, Vector3(kMinExtent));
                inner = std::min({half.x, half.y, half.z});
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // With a thinnest half extent of 0.05 the margin is 0.01; with 0.5 a fifth would
                // be 0.1, so kBoxMargin caps it at 0.04.
                box->setMargin(std::min(kBoxMargin, inner * 0.2f));
                return box;
            }
            case detail::ColliderShape::Kind::Sphere: {
                // A sphere cannot be stretched, so the largest scale component sets its radius:
                // 0.5 at scale (1, 3, 2) gives 1.5.
                float r = std::max(desc.radius * std::max({scale.x, scale.y, scale.z}), kMinExtent);
                inner = r;
                return std::make_unique<btSphereShape>(r);
            }
            case detail::ColliderShape::Kind::Capsule: {
                int axis = desc.direction;
                // The two axes across the capsule: for direction 1 (Y) these are 2 and 0, whose
                // larger scale widens the radius.
                int u = (axis + 1) % 3;
                int v = (axis + 2) % 3;
                float r = std::max(desc.radius * MaxAbs(scale[u], scale[v]), kMinExtent);
                // Bullet's capsule height leaves out the caps. Height 2 with radius 0.5 gives a
                // cylinder of 1; height 0.8 would give -0.2 and is clamped to 0, which is a
                // sphere.
                float cylinder = std::max(0.f, desc.height * scale[axis] - 2.f * r);
                inner = r;
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                return std::make_unique<btCapsuleShape>(r, cylinder);
            }
        }
        return nullptr;
    }

    // Walks from the entry's object up to the root and takes the nearest body that has its
    // physics_ set. The excluded body is passed over, so RigidbodyChanged can treat one that is
    // leaving as already gone.
    static Rigidbody* AttachedOf(const ColliderEntry& entry, const Rigidbody* excluded)
    {
        for (Transform* t = &entry.gameObject->transform(); t; t = t->parent()) {
            auto* rb = t->gameObject().GetComponent<Rigidbody>();
            if (rb && rb != excluded && rb->physics_) return rb;
        }
        return nullptr;
    }

    // The rigid body this entry should simulate: the first one on its object, enabled, not already
    // simulated by another collider of the object.
    static Rigidbody* SimulatedBy(const ColliderEntry& entry, const Rigidbody* excluded)
    {
        auto* rb = entry.gameObject->GetComponent<Rigidbody>();
        if (!rb || rb == excluded || !rb->physics_) return nullptr;
        // A body belongs to one entry at a time. Further colliders of the same object get null
        // here and become fixed objects that follow the transform.
        if (rb->body_ && rb->body_ != &entry) return nullptr;
        return rb;
    }

    // Records the local values of each transform up to the root, plus the global change count.
    // ChainChanged compares against this, so it must be taken after the pose has been pushed to
    // Bullet or written back from it.
    void Snapshot(ColliderEntry& entry)
    {
        entry.chain.clear();
        entry.chainStamp = Transform::changeCount();
        for (const Transform* t = &entry.gameObject->transform(); t; t = t->parent()) {
            entry.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
        }
    }

    // Whether any transform up the chain changed since the snapshot (values or parents).
    static bool ChainChanged(const ColliderEntry& entry, bool& topology)
    {
        size_t i = 0;
        topology = false;
        for (const Transform* t = &entry.gameObject->transform(); t; t = t->parent(), ++i) {
            // The pointers are compared regardless of stamps: another parent at this height, or a
            // chain longer than the stored one, means the hierarchy changed.
            if (i >= entry.chain.size() || entry.chain[i].transform != t) {
                topology = true;
                return true;
            }
            const auto& link = entry.chain[i];
            // Values are compared only where a setter ran since: most links have not been touched.
            if (t->changeStamp() <= entry.chainStamp) continue;
            // A newer stamp alone proves nothing, since a setter may have written the same value;
            // the entry counts as moved when a value differs.
            if (link.position != t->localPosition() || link.rotation != t->localRotation() ||
                link.scale != t->localScale())
                return true;
        }
        // Reaching the root early means the chain got shorter: three links stored and two walked
        // leaves i at 2, which differs from 3.
        topology = i != entry.chain.size();
        return topology;
    }

    // The Bullet object sits at the collider's centre and not at the object's origin. Scale is
    // absent because MakeShape has already worked it into the shape; WriteBack undoes the centre
    // offset.
    btTransform PoseOf(const ColliderEntry& entry) const
    {
        const Transform& t = entry.gameObject->transform();
        Vector3 origin = t.TransformPoint(entry.collider->center());
        return btTransform(ToBt(t.rotation()), ToBt(origin));
    }

    // Copies the Rigidbody's settings onto its Bullet body, both when the body is created and
    // after a reshape. It overwrites the body's velocities with the stored ones, so a caller with
    // a live dynamic body must save those first.
    void ConfigureBody(ColliderEntry& entry, Rigidbody& rb)
    {
        btRigidBody& body = *entry.body;
        if (rb.isKinematic_) {
            // Bullet sets the static flag itself when the mass is zero, so the flags are corrected
            // after this call and not before.
            body.setMassProps(0.f, btVector3(0, 0, 0));
            // Not static, so Bullet derives its velocity from each move and pushes bodies properly.
            body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                   ~btCollisionObject::CF_STATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // Inertia depends on the shape as well as the mass, which is why RebuildShape runs
            // this method again.
            entry.shape->calculateLocalInertia(rb.mass_, inertia);
            body.setMassProps(rb.mass_, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                btCollisionObject::CF_STATIC_OBJECT));
            body.setLinearVelocity(ToBt(rb.velocity_));
            body.setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        // Refreshes the world-space inertia from the local values just set; otherwise it would
        // still match the previous mass or shape.
        body.updateInertiaTensor();
        if (rb.useGravity_) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            // Bullet applies the world's gravity to bodies without this flag, so zeroing the
            // body's own gravity would not be enough by itself.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setAngularFactor(rb.freezeRotation_ ? 0.f : 1.f);
        // Continuous detection starts once a step moves the body further than its inner radius.
        // With a radius of 0.5, a move of more than 0.5 is swept with a sphere of radius 0.4.
        body.setCcdMotionThreshold(entry.innerRadius);
        body.setCcdSweptSphereRadius(entry.innerRadius * kSweptSphereFraction);
        // The body is kept awake, so it still reacts when a fixed collider it rests on is moved or
        // removed.
        body.forceActivationState(DISABLE_DEACTIVATION);
    }

    // Builds the entry's shape and Bullet object from the current state of its components and
    // inserts it. The entry must hold no object yet: it is either new or has just been through
    // RemoveFromWorld.
    void AddToWorld(ColliderEntry& entry, const Rigidbody* excluded)
    {
        Collider& collider = *entry.collider;
        Transform& t = entry.gameObject->transform();
        entry.scale = t.lossyScale();
        entry.shapeVersion = collider.shapeVersion_;
        entry.trigger = collider.isTrigger();
        entry.shape = MakeShape(collider.shape(), entry.scale, entry.innerRadius);
        entry.attached = AttachedOf(entry, excluded);
        // Decides the kind of object: with a rigid body the entry becomes a btRigidBody, otherwise
        // a static collision object.
        entry.rigidbody = SimulatedBy(entry, excluded);
        btTransform pose = PoseOf(entry);
        int flags = entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (entry.rigidbody) {
            // The zero mass is a placeholder; ConfigureBody sets the real mass and inertia below.
            btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, entry.shape.get());
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            entry.body = body.get();
            entry.object = std::move(body);
            entry.object->setCollisionFlags(entry.object->getCollisionFlags() | flags);
            // Claims the body, so SimulatedBy refuses it to the other colliders of this object.
            entry.rigidbody->body_ = &entry;
            // Must come before addRigidBody, because Bullet sorts bodies into static and
            // non-static by their flags at the moment they are added.
            ConfigureBody(entry, *entry.rigidbody);
            // Set before insertion, since adding the object already runs the pair filter, which
            // looks the entry up.
            entry.object->setUserPointer(&entry);
            // Group and mask are left fully open; PairFilter and the query callbacks decide
            // instead.
            dynamics->addRigidBody(entry.body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        } else {
            entry.body = nullptr;
            entry.object = std::make_unique<btCollisionObject>();
            entry.object->setCollisionShape(entry.shape.get());
            entry.object->setWorldTransform(pose);
            entry.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // Asleep, as Bullet keeps static objects: their boxes are refreshed only when they move.
            entry.object->setActivationState(ISLAND_SLEEPING);
            entry.object->setUserPointer(&entry);
            dynamics->addCollisionObject(entry.object.get(), btBroadphaseProxy::AllFilter,
                                         btBroadphaseProxy::AllFilter);
        }
        Snapshot(entry);
    }

    // Takes the Bullet object out and frees it, leaving the entry itself in place. Forgetting
    // pairs is for a collider that really leaves; a rebuild keeps them, so a collider standing in
    // a trigger does not enter it again.
    void RemoveFromWorld(ColliderEntry& entry, bool forgetPairs)
    {
        if (entry.rigidbody) {
            // Velocity lives in the Bullet body while it is simulated. It is saved before the body
            // is freed, so the next ConfigureBody can carry on with it.
            if (entry.dynamic()) {
                entry.rigidbody->velocity_ = FromBt(entry.body->getLinearVelocity());
                entry.rigidbody->angularVelocity_ = FromBt(entry.body->getAngularVelocity());
            }
            if (entry.rigidbody->body_ == &entry) entry.rigidbody->body_ = nullptr;
            entry.rigidbody = nullptr;
        }
        // The world holds a raw pointer to the object, and the object one to its shape, so the
        // order is remove, free the object, then free the shape.
        if (entry.object) dynamics->removeCollisionObject(entry.object.get());
        entry.object.reset();
        entry.body = nullptr;
        entry.shape.reset();
        if (forgetPairs) {
            // Leaving the world ends every overlap, so coming back inside fires again.
            std::erase_if(inside, [&](uint64_t key) {
                // Unpacks what PairKey packed. Erasing keeps the remaining keys in order, which
                // the binary search in IsInside relies on.
                auto lo = static_cast<int>(key >> 32);
                auto hi = static_cast<int>(key & 0xffffffffu);
                return lo == entry.id || hi == entry.id;
            });
        }
    }

    // Recreates the Bullet object so that its broad-phase pairs are filtered afresh. The entry
    // keeps its address and its place in entries, so pointers and index loops over the list stay
    // valid.
    void Rebuild(ColliderEntry& entry, const Rigidbody* excluded)
    {
        RemoveFromWorld(entry, false);
        AddToWorld(entry, excluded);
    }

    void RebuildShape(ColliderEntry& entry, Vector3 scale)
    {
        entry.scale = scale;
        entry.shapeVersion = entry.collider->shapeVersion_;
        // The new shape stays in a local until the cached pairs are cleaned; the assignment to
        // entry.shape further down is what frees the old one.
        auto shape = MakeShape(entry.collider->shape(), scale, entry.innerRadius);
        entry.object->setCollisionShape(shape.get());
        // Cached algorithms may hold the old shape.
        if (btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle()) {
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        }
        entry.shape = std::move(shape);
        if (entry.rigidbody) {
            // ConfigureBody writes the stored velocity back, so the live one is saved first;
            // otherwise a reshaped body would jump back to an older speed.
            if (entry.dynamic()) {
                entry.rigidbody->velocity_ = FromBt(entry.body->getLinearVelocity());
                entry.rigidbody->angularVelocity_ = FromBt(entry.body->getAngularVelocity());
            }
            ConfigureBody(entry, *entry.rigidbody);
        }
    }

    // Pushes the transform's pose (and scale) when it changed; returns whether anything moved.
    bool Sync(ColliderEntry& entry)
    {
        Collider& collider = *entry.collider;
        // The trigger state decides both the no-contact flag and which pairs the broad phase
        // keeps, so updating the pose alone would not do.
        if (entry.trigger != collider.isTrigger()) {
            Rebuild(entry, nullptr);
            return true;
        }
        bool topology = false;
        bool moved = ChainChanged(entry, topology);
        bool reshaped = entry.shapeVersion != collider.shapeVersion_;
        if (!moved && !reshaped) return false;
        if (topology) {
            Rigidbody* attached = AttachedOf(entry, nullptr);
            if (attached != entry.attached) {
                Rebuild(entry, nullptr);  // pairs were filtered with the old hierarchy
                return true;
            }
        }
        Vector3 scale = entry.gameObject->transform().lossyScale();
        // Shapes have scale worked in, so a new lossy scale means a new shape even if the collider
        // itself was not edited. A plain move or turn skips this.
        if (reshaped || scale != entry.scale) RebuildShape(entry, scale);
        btTransform pose = PoseOf(entry);
        entry.object->setWorldTransform(pose);
        // A kinematic body keeps its last pose there: Bullet turns the move into its velocity.
        if (!entry.body || entry.dynamic()) entry.object->setInterpolationWorldTransform(pose);
        if (entry.body) entry.body->activate(true);
        // Fixed objects are kept asleep and Bullet does not refresh their boxes, so a moved one
        // would otherwise still be found at its old place.
        dynamics->updateSingleAabb(entry.object.get());
        Snapshot(entry);
        return true;
    }

    // Brings Bullet up to date with the scene. Steps and spatial queries both call it, so a
    // transform set just before a ray cast is seen by that ray.
    void SyncAll()
    {
        // Nothing to look at when no transform, shape or collider set changed since the last pass.
        if (Transform::changeCount() == syncedTransforms && Collider::shapeChanges_ == syncedShapes) return;
        // Rebuilds never add or remove entries, so walking by index is safe.
        for (size_t i = 0; i < entries.size(); ++i) Sync(*entries[i]);
        syncedTransforms = Transform::changeCount();
        syncedShapes = Collider::shapeChanges_;
    }
    // All ones stands for "no pass made yet" and makes the first SyncAll walk the entries;
    // Register puts this value back.
    uint64_t syncedTransforms = ~uint64_t{0};
    uint64_t syncedShapes = ~uint64_t{0};

    // --- stepping ---

    void ApplyPendingMoves()
    {
        // Requested moves go through the Transform, so the SyncAll that follows pushes them into
        // Bullet like any other change and a kinematic body gets its velocity from them. A request
        // on a body that no collider simulates stays pending.
        for (auto& entry : entries) {
            Rigidbody* rb = entry->rigidbody;
            if (!rb || (!rb->pendingPosition_ && !rb->pendingRotation_)) continue;
            Transform& t = entry->gameObject->transform();
            if (rb->pendingPosition_) t.SetPosition(*rb->pendingPosition_);
            if (rb->pendingRotation_) t.SetRotation(*rb->pendingRotation_);
            rb->pendingPosition_.reset();
            rb->pendingRotation_.reset();
        }
    }

    // Collects every collider a sweep from..to meets, nearest first, for trigger entries.
    struct SweepAll : btCollisionWorld::ConvexResultCallback {
        SweepAll(const Impl& i, const ColliderEntry& s, std::vector<std::pair<float, ColliderEntry*>>& h)
            : impl(i), self(s), hits(h)
        {
            hits.clear();
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            ColliderEntry* other = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            // Solid against solid is left to Bullet's contacts; a sweep hit matters here when at
            // least one side is a trigger.
            return other && impl.PairAllowed(self, *other) && (self.trigger || other->trigger);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override
        {
            hits.emplace_back(result.m_hitFraction, EntryOf(result.m_hitCollisionObject));
            return m_closestHitFraction;  // keep 1: every hit along the way counts
        }
        const Impl& impl;
        const ColliderEntry& self;
        std::vector<std::pair<float, ColliderEntry*>>& hits;
    };

    // A body that moved more than its thickness may have crossed triggers (or, being a trigger itself,
    // walls) between two poses. Those count as entries of this step, and a trigger body stops at the
    // first solid collider it newly entered so it rests where the entry happened.
    void SweepFastBodies(std::vector<uint64_t>& swept)
    {
        // Reads inside as the last step left it, so it has to run before Step swaps in the new
        // pairs. It also has to precede WriteBack, because it may pull a body back.
        for (auto& entry : entries) {
            if (!entry->dynamic()) continue;
            btTransform now = entry->body->getWorldTransform();
            btVector3 motion = now.getOrigin() - entry->previousOrigin;
            // Squared lengths save a root: with an inner radius of 0.5, a body that moved 0.5 or
            // less is left to the ordinary overlap test.
            if (motion.length2() <= entry->innerRadius * entry->innerRadius) continue;
            // The body's own shape, so a long arrow stops with its tip at the wall, not its middle.
            auto* shape = static_cast<btConvexShape*>(entry->shape.get());
            // The sweep uses the final rotation at both ends, so it follows the straight path and
            // not the turn made during the step.
            btTransform from(now.getRotation(), entry->previousOrigin);
            SweepAll sweep(*this, *entry, sweepHits);
            dynamics->convexSweepTest(shape, from, now, sweep, 0.f);
            if (sweep.hits.empty()) continue;
            std::sort(sweep.hits.begin(), sweep.hits.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            float stop = 1.f;
            if (entry->trigger) {
                for (const auto& [fraction, other] : sweep.hits) {
                    // A wall the trigger was already inside does not stop it again, so it can
                    // still move out of or through that wall.
                    if (!other->trigger && !IsInside(PairKey(entry->id, other->id))) {
                        stop = fraction;
                        break;
                    }
                }
            }
            for (const auto& [fraction, other] : sweep.hits) {
                // Hits beyond the stopping point were not reached. With a wall at 0.4, a trigger
                // at 0.3 counts and one at 0.7 does not.
                if (fraction <= stop) swept.push_back(PairKey(entry->id, other->id));
            }
            if (stop < 1.f) {
                // From x = 2 with a motion of 10 and a stop of 0.4, the body ends at x = 6. The
                // interpolation pose is set too, so Bullet does not see the correction as a move.
                now.setOrigin(entry->previousOrigin + motion * stop);
                entry->body->setWorldTransform(now);
                entry->body->setInterpolationWorldTransform(now);
                dynamics->updateSingleAabb(entry->body);
            }
        }
    }

    void WriteBack()
    {
        for (auto& entry : entries) {
            if (!entry->dynamic()) continue;
            const btTransform& pose = entry->body->getWorldTransform();
            Quaternion rotation = FromBt(pose.getRotation());
            // The inverse of PoseOf: a centre of (0, 1, 0) at scale 2 with no rotation puts the
            // object 2 below the body's origin.
            Vector3 offset = rotation * (entry->collider->center() * entry->scale);
            entry->gameObject->transform().SetPositionAndRotation(FromBt(pose.getOrigin()) - offset,
                                                                  rotation);
            // Records the pose that came from Bullet, so the next sync does not take this write
            // for a move made by game code.
            Snapshot(*entry);
        }
    }

    struct TouchTest : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            // Bullet also reports near misses within its contact threshold.
            if (point.getDistance() <= 0.f) touching = true;
            // The return value is not used to end the test early; the result is the touching flag,
            // which stays set once a point touches.
            return 0.f;
        }
        bool touching = false;
    };

    // Broad-phase pairs are box overlaps, so each pair with a trigger gets an exact shape test
    // here. The dispatcher refuses these pairs, which means no contacts exist to read instead.
    void CollectTriggerOverlaps(std::vector<uint64_t>& out)
    {
        btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            ColliderEntry* ea = EntryOf(a);
            ColliderEntry* eb = EntryOf(b);
            if (!ea || !eb || (!ea->trigger && !eb->trigger) || !PairAllowed(*ea, *eb)) continue;
            TouchTest test;
            dynamics->contactPairTest(a, b, test);
            if (test.touching) out.push_back(PairKey(ea->id, eb->id));
        }
    }

    void Step(float dt)
    {
        ApplyPendingMoves();
        // Pending moves are already in the transforms, so this one pass pushes them along with the
        // other scene changes.
        SyncAll();
        for (auto& entry : entries) {
            // Taken after the sync, so a body placed elsewhere through its transform is swept from
            // its new position and not across the jump.
            if (entry->dynamic()) entry->previousOrigin = entry->body->getWorldTransform().getOrigin();
        }
        // Zero substeps makes Bullet advance once by dt itself, with no accumulated remainder; the
        // fixed rate comes from the caller.
        dynamics->stepSimulation(dt, 0, dt);

        // Buffers kept between steps: a steady set of overlaps allocates nothing.
        std::vector<uint64_t>& current = stepPairs;
        current.clear();
        SweepFastBodies(current);
        WriteBack();
        SyncAll();  // colliders that ride on the bodies just written back
        // Bodies and the colliders riding on them have moved since Bullet last built its pairs, so
        // boxes and pairs are refreshed before the overlaps are read.
        dynamics->updateAabbs();
        dynamics->computeOverlappingPairs();
        CollectTriggerOverlaps(current);

        // The sweep and the overlap test can report the same pair, so duplicates are removed. The
        // sorted order is also what IsInside needs once this list becomes inside.
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        entered.clear();
        for (uint64_t key : current) {
            // With 1-2 inside before and 1-2 and 1-3 touching now, only 1-3 is entered. A pair
            // that no longer touches just drops out, so touching again later counts as a new
            // entry.
            if (IsInside(key)) continue;
            auto a = byId.find(static_cast<int>(key >> 32));
            auto b = byId.find(static_cast<int>(key & 0xffffffffu));
            if (a == byId.end() || b == byId.end()) continue;
            entered.emplace_back(a->second->collider, b->second->collider);
        }
        // Done before any hook runs: a hook that steps again then compares with the new pairs and
        // does not report these entries a second time.
        inside.swap(current);
        // Game code runs only from here on: it may move, enable, disable or destroy anything, even
        // step again, so the list of entries is walked from a copy only when there is one.
        if (entered.empty()) return;
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> nested;
        // The outermost delivery reuses the member buffer. A step started from inside a hook uses
        // its own local list, because the outer loop is still walking the member one.
        auto& walk = deliveringDepth == 0 ? delivering : nested;
        walk.swap(entered);
        ++deliveringDepth;
        for (auto& [a, b] : walk) {
            // An earlier hook may have destroyed or disabled either collider, so both are checked
            // again before delivery.
            if (!a || !b || !a->entry_ || !b->entry_) continue;
            Deliver(*a, *b);
            if (a && b) Deliver(*b, *a);
        }
        --deliveringDepth;
        walk.clear();
    }

    bool IsInside(uint64_t key) const { return std::binary_search(inside.begin(), inside.end(), key); }

    // Calls OnTriggerEnter on the behaviours of one object. The list is gathered before the first
    // call, because a hook may add or remove components while it is being walked.
    void Deliver(Collider& to, Collider& other)
    {
        // Receivers are appended to a shared buffer and walked by index, so a hook that delivers
        // again (by stepping) only adds its own after them.
        const size_t first = receivers.size();
        for (const auto& component : to.gameObject().components()) {
            if (auto* behaviour = ComponentCast<Behaviour>(component.get()))
                receivers.emplace_back(behaviour);
        }
        const size_t end = receivers.size();
        Ref<Collider> otherRef(&other);
        for (size_t i = first; i < end; ++i) {
            Behaviour* receiver = receivers[i].Get();
            // Checked before each call: a hook may have destroyed the other collider, or destroyed
            // or disabled a later receiver.
            if (!receiver || !otherRef || !receiver->isActiveAndEnabled()) continue;
            try {
                receiver->OnTriggerEnter(other);
            } catch (const std::exception& error) {
                Log::Error(std::string("Exception in OnTriggerEnter: ") + error.what());
            } catch (...) {
                Log::Error("Exception in OnTriggerEnter");
            }
        }
        // Cuts the buffer back to where this call began, leaving the entries of an outer delivery
        // in place.
        receivers.resize(first);
    }

    // --- queries ---

    // A finite ray length that reaches past every collider from origin.
    float ReachFrom(Vector3 origin, float maxDistance) const
    {
        // Takes the far corner of the box around all broad-phase objects. From the origin with a
        // box of -3..3, -4..4 and 0..0 the distance is 5, so an unlimited ray gets length 6.
        // Infinity must not get through, because multiplying it by a zero direction component
        // gives NaN.
        btVector3 lo, hi;
        broadphase->getBroadphaseAabb(lo, hi);
        btVector3 o = ToBt(origin);
        btVector3 far(std::max(std::fabs(o.x() - lo.x()), std::fabs(o.x() - hi.x())),
                      std::max(std::fabs(o.y() - lo.y()), std::fabs(o.y() - hi.y())),
                      std::max(std::fabs(o.z() - lo.z()), std::fabs(o.z() - hi.z())));
        return std::min(maxDistance, far.length() + 1.f);
    }

    World& world;
    Vector3 gravity{0.f, -9.81f, 0.f};
    // One row per layer with bit n for layer n; IgnoreLayerCollision keeps the matrix symmetric.
    uint32_t ignore[32] = {};
    PairFilter filter;
    // The dynamics world holds raw pointers to the four objects above it. Members are destroyed in
    // reverse order, so it goes first and the declaration order must stay.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    // Held by pointer, so an entry keeps its address when the list grows or is reordered;
    // colliders, bodies, byId and Bullet objects all point at entries.
    std::vector<std::unique_ptr<ColliderEntry>> entries;
    std::unordered_map<int, ColliderEntry*> byId;
    std::vector<uint64_t> inside;  // trigger pairs overlapping at the end of the last step, sorted
    std::vector<uint64_t> stepPairs;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> delivering;
    int deliveringDepth = 0;
    std::vector<Ref<Behaviour>> receivers;
    std::vector<std::pair<float, ColliderEntry*>> sweepHits;
    int systemId = 0;
};

namespace {

// Ray tests see only solid colliders on the mask, by the layer their object has now.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, int mask)
        : btCollisionWorld::ClosestRayResultCallback(from, to), layerMask(mask)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        ColliderEntry* entry = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Replaces Bullet's group and mask test, since the objects are added with open filters.
        return entry && !entry->trigger && InMask(layerMask, LayerOf(*entry));
    }
    int layerMask;
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, int mask)
        : btCollisionWorld::AllHitsRayResultCallback(from, to), layerMask(mask)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        ColliderEntry* entry = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return entry && !entry->trigger && InMask(layerMask, LayerOf(*entry));
    }
    int layerMask;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, int mask)
        : btCollisionWorld::ClosestConvexResultCallback(from, to), layerMask(mask)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        ColliderEntry* entry = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return entry && !entry->trigger && InMask(layerMask, LayerOf(*entry));
    }
    int layerMask;
};

struct OverlapCollect : btCollisionWorld::ContactResultCallback {
    OverlapCollect(const btCollisionObject* p, int mask) : probe(p), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        ColliderEntry* entry = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return entry && InMask(layerMask, LayerOf(*entry));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        if (point.getDistance() > 0.f) return 0.f;  // a near miss within Bullet's contact threshold
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // A collider can report several contact points, and the set keeps it once.
        if (ColliderEntry* entry = EntryOf(other)) found.insert(entry);
        return 0.f;
    }
    const btCollisionObject* probe;
    int layerMask;
    std::unordered_set<ColliderEntry*> found;
};

bool PrepareRay(Vector3& direction, float maxDistance)
{
    float length = glm::length(direction);
    // The tests are written as negations so that NaN fails them too. An infinite maxDistance
    // passes, as ReachFrom shortens it later.
    if (!(length > 0.f) || !std::isfinite(length) || !(maxDistance >= 0.f)) return false;
    // With a unit direction, a hit fraction times the ray length is a distance in world units,
    // whatever length the caller passed.
    direction /= length;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world))
{
    // The callback captures this, so the destructor must remove the system by the stored id before
    // the object goes away.
    impl_->systemId =
        world.AddSystem(FramePhase::FixedStep, [this] { Step(impl_->world.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld()
{
    impl_->world.RemoveSystem(impl_->systemId);
}

void PhysicsWorld::Step(float dt)
{
    // Rejects zero, negative and NaN steps.
    if (!(dt > 0.f)) return;
    impl_->Step(dt);
}

void PhysicsWorld::SyncTransforms()
{
    impl_->SyncAll();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask)
{
    if (!PrepareRay(direction, maxDistance) || impl_->entries.empty()) return false;
    impl_->SyncAll();
    float length = impl_->ReachFrom(origin, maxDistance);
    // A maxDistance of 0 passes PrepareRay but leaves a ray with no length; the empty braces are
    // false here.
    if (!(length > 0.f)) return {};
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction * length);
    ClosestRay ray(from, to, layerMask);
    impl_->dynamics->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.collider = EntryOf(ray.m_collisionObject)->collider;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(ray.m_hitNormalWorld));
    // A fraction of 0.5 on a ray of length 6 is a distance of 3. On a miss, hit is left as the
    // caller passed it.
    hit.distance = ray.m_closestHitFraction * length;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask)
{
    std::vector<RaycastHit> hits;
    if (!PrepareRay(direction, maxDistance) || impl_->entries.empty()) return hits;
    impl_->SyncAll();
    float length = impl_->ReachFrom(origin, maxDistance);
    if (!(length > 0.f)) return {};
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction * length);
    AllRay ray(from, to, layerMask);
    impl_->dynamics->rayTest(from, to, ray);
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        hits.push_back(
            RaycastHit{EntryOf(ray.m_collisionObjects[i])->collider, FromBt(ray.m_hitPointWorld[i]),
                       glm::normalize(FromBt(ray.m_hitNormalWorld[i])), ray.m_hitFractions[i] * length});
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask)
{
    if (!PrepareRay(direction, maxDistance) || !(radius > 0.f) || impl_->entries.empty()) return false;
    impl_->SyncAll();
    float length = impl_->ReachFrom(origin, maxDistance);
    if (!(length > 0.f)) return {};
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction * length);
    ClosestSweep sweep(from, to, layerMask);
    btSphereShape probe(radius);
    impl_->dynamics->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                                     btTransform(btQuaternion::getIdentity(), to), sweep, 0.f);
    if (!sweep.hasHit()) return false;
    hit.collider = EntryOf(sweep.m_hitCollisionObject)->collider;
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(sweep.m_hitNormalWorld));
    // This is how far the sphere's centre travelled before touching, not the distance from origin
    // to the hit point.
    hit.distance = sweep.m_closestHitFraction * length;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask)
{
    std::vector<Collider*> found;
    if (!(radius >= 0.f) || impl_->entries.empty()) return found;
    impl_->SyncAll();
    // A radius of 0 is allowed and works as a point test with a tiny sphere.
    btSphereShape shape(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollect collect(&probe, layerMask);
    impl_->dynamics->contactTest(&probe, collect);
    std::vector<ColliderEntry*> entries(collect.found.begin(), collect.found.end());
    // The set has no defined order, so sorting by instance id makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderEntry* entry : entries) found.push_back(entry->collider);
    return found;
}

bool PhysicsWorld::AnySolidBoundsNear(Vector3 center, float radius, int layerMask)
{
    if (!(radius >= 0.f) || impl_->entries.empty()) return false;
    impl_->SyncAll();
    struct Probe : btBroadphaseAabbCallback {
        explicit Probe(int mask) : layerMask(mask) {}
        bool process(const btBroadphaseProxy* proxy) override
        {
            const ColliderEntry* entry = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            // Only the box is tested, so true means a collider may be near. The cube of half side
            // radius contains every ray of that length from center, which is why false is
            // conclusive.
            if (entry && !entry->trigger && InMask(layerMask, LayerOf(*entry))) found = true;
            return !found;  // stop at the first
        }
        int layerMask;
        bool found = false;
    } probe(layerMask);
    const btVector3 half(radius, radius, radius);
    impl_->broadphase->aabbTest(ToBt(center) - half, ToBt(center) + half, probe);
    return probe.found;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics::IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must be 0..31");
        return;
    }
    // For layers 3 and 5 this changes bit 5 of row 3 and bit 3 of row 5, so LayersCollide gives
    // the same answer in either order.
    auto set = [&](int row, int column) {
        if (ignore)
            impl_->ignore[row] |= 1u << column;
        else
            impl_->ignore[row] &= ~(1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    // Keeps the index and shift in range; an invalid layer reads as not ignored.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !impl_->LayersCollide(layerA, layerB);
}

Vector3 PhysicsWorld::gravity() const
{
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 gravity)
{
    // Kept here as well because ConfigureBody reads it for bodies built or reshaped later.
    impl_->gravity = gravity;
    impl_->dynamics->setGravity(ToBt(gravity));
    for (auto& entry : impl_->entries) {
        if (entry->dynamic() && entry->rigidbody->useGravity_) entry->body->setGravity(ToBt(gravity));
    }
}

size_t PhysicsWorld::colliderCount() const
{
    return impl_->entries.size();
}

void PhysicsWorld::Register(Collider& collider)
{
    // Registering twice would leave two entries for one collider, so the second call does nothing.
    if (collider.entry_) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->gameObject = &collider.gameObject();
    entry->id = collider.GetInstanceID();
    // The entry's own index in the list, which lets Unregister remove it without a search.
    entry->slot = impl_->entries.size();
    ColliderEntry& ref = *entry;
    impl_->entries.push_back(std::move(entry));
    impl_->byId[ref.id] = &ref;
    // Makes the next SyncAll walk the entries even if no transform has changed since the last one.
    impl_->syncedTransforms = ~uint64_t{0};
    collider.physics_ = this;
    collider.entry_ = &ref;
    impl_->AddToWorld(ref, nullptr);
}

void PhysicsWorld::Unregister(Collider& collider)
{
    ColliderEntry* entry = collider.entry_;
    // Cleared first, so the collider no longer points at an entry that is about to be freed.
    collider.physics_ = nullptr;
    collider.entry_ = nullptr;
    if (!entry) return;
    // Read now because RemoveFromWorld clears the entry's rigidbody.
    bool wasBody = entry->rigidbody != nullptr;
    GameObject* object = entry->gameObject;
    impl_->RemoveFromWorld(*entry, true);
    impl_->byId.erase(entry->id);
    size_t slot = entry->slot;
    auto& entries = impl_->entries;
    // Removes in constant time: from A, B, C, dropping A leaves C, B with C's slot set to 0. The
    // order of entries is therefore not the order of registration.
    std::swap(entries[slot], entries.back());
    entries[slot]->slot = slot;
    entries.pop_back();
    if (wasBody) {
        // Another collider of the object takes the body over.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->gameObject == object) {
                // The rigid body was released above with its velocity saved, so the first
                // remaining collider of the object claims it and carries on at that speed.
                impl_->Rebuild(*entries[i], nullptr);
                break;
            }
        }
    }
}

// Handles a rigid body that joins, changes or leaves. Colliders on its object may gain or lose the
// simulated body, and colliders further down may now be attached to a different one, so both kinds
// are rebuilt.
void PhysicsWorld::RigidbodyChanged(Rigidbody& rigidbody, bool leaving)
{
    const Rigidbody* excluded = leaving ? &rigidbody : nullptr;
    GameObject* object = &rigidbody.gameObject();
    for (size_t i = 0; i < impl_->entries.size(); ++i) {
        ColliderEntry& entry = *impl_->entries[i];
        bool onObject = entry.gameObject == object;
        Rigidbody* attached = Impl::AttachedOf(entry, excluded);
        if (onObject || attached != entry.attached) impl_->Rebuild(entry, excluded);
    }
    if (leaving) rigidbody.body_ = nullptr;
}

void PhysicsWorld::RefreshBody(Rigidbody& rigidbody)
{
    // Rebuilding applies the current settings and keeps the trigger pairs. A body that no collider
    // simulates has nothing to refresh.
    if (rigidbody.body_) impl_->Rebuild(*rigidbody.body_, nullptr);
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider)
{
    ColliderEntry* entry = collider.entry_;
    if (!entry) return Bounds{collider.transform().position(), Vector3(0.f)};
    // Syncs this one entry, so the box is current without walking the rest of the scene.
    impl_->Sync(*entry);
    btVector3 lo, hi;
    // Computed from the shape itself, because Bullet widens its broad-phase boxes by a contact
    // threshold.
    entry->shape->getAabb(entry->object->getWorldTransform(), lo, hi);
    // Corners (1, 0, 0) and (3, 2, 2) give centre (2, 1, 1) and extents (1, 1, 1).
    return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

}  // namespace engine
