#pragma once
// Private to the physics layer: the Bullet world and the records that tie
// colliders and bodies to Bullet objects. Nothing outside platform/physics
// includes this file.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/position_constraint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/simulation_world.h"
#include "platform/physics/sleeping_sensors.h"

namespace platform {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

/// What a Bullet object's user pointer points at.
struct PhysRecord {
    enum Kind { kCollider = 1, kBody = 2 };
    explicit PhysRecord(Kind k) : kind(k) {}
    Kind kind;
};

struct BodyHandle;

struct ColliderHandle : PhysRecord {
    ColliderHandle() : PhysRecord(kCollider) {}
    PhysicsSystem* system = nullptr;
    Collider* collider = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    /// Own Bullet object while standalone (static, or a trigger); null while the
    /// collider is a solid part of its owner body's shape.
    std::unique_ptr<btCollisionObject> object;
    BodyHandle* owner = nullptr;
    // State applied to Bullet, compared at every sync.
    uint64_t stamp = 0;
    size_t shapeKey = 0;
    Vec3 scale{0};
    bool trigger = false;
    int layer = 0;
    bool ownerKnown = false;
    bool forceRebuild = true;
    bool readd = false;
    bool standalone() const { return owner == nullptr || trigger; }
    // Sync bookkeeping: listed for the next sync; synced every step (it rides
    // a body); the box last reported to queries.
    bool pending = false;
    bool rider = false;
    bool hasAabb = false;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
};

struct BodyHandle : PhysRecord {
    BodyHandle() : PhysRecord(kBody) {}
    PhysicsSystem* system = nullptr;
    Rigidbody* body = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> rb;
    /// Compound or placeholder shape owned here; a single solid's shape is
    /// borrowed from its collider instead.
    std::unique_ptr<btCollisionShape> ownShape;
    /// Solid colliders making the shape, by instance id; index = compound child.
    std::vector<ColliderHandle*> solids;
    bool compound = false;
    bool shapeDirty = true;
    bool childPosesDirty = false;
    bool readd = true;
    bool inWorld = false;
    uint64_t stamp = 0;
    // Applied field values.
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = false, ccd = false;
    int constraints = -1;
    int layer = 0;
    Vec3 appliedGravity{0};
    bool warnedCcd = false;
    /// Velocity before the latest step (contact relative velocities).
    Vec3 preStepVelocity{0};
    bool kinematicMoved = false;
    /// The box last reported to queries; noteAgain reports it once more.
    bool hasAabb = false;
    bool noteAgain = false;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
};

/// Contact pair key: (lower collider id, higher collider id, trigger pair).
using PairKey = std::tuple<uint64_t, uint64_t, bool>;

struct PairState {
    Ref<Collider> low, high;
    bool trigger = false;
    /// Points with normals towards `low`.
    std::vector<ContactPoint> contacts;
    Vec3 lowVelocity{0}, highVelocity{0};
};

/// Pairs only what may produce events: a body on one side (a non-kinematic one
/// for solid pairs), not two parts of one body, layers the matrix lets meet.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsSystem::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SimulationWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::map<uint64_t, std::unique_ptr<ColliderHandle>> colliders;
    std::map<uint64_t, std::unique_ptr<BodyHandle>> bodies;
    std::map<uint64_t, Ref<ConfigurableJoint>> joints;
    std::map<uint64_t, Ref<PositionConstraint>> constraints;
    /// Shapes replaced during a sync, kept until the bodies that borrowed them
    /// have been rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

    bool structureDirty = true;
    /// Bodies may have moved since the last sync (a step, a teleport, a
    /// MovePosition, a body's fields marked dirty).
    bool bodiesMoved = true;
    bool aabbsStale = false;
    unsigned matrixVersion = ~0u;
    std::map<PairKey, PairState> touching;  // after the latest step

    // What the next sync looks at besides the bodies: colliders whose objects
    // moved or changed layer (their transforms are watched), colliders added
    // or marked dirty, and colliders riding a body. Static colliders that
    // nothing touched are not read at all.
    std::vector<Transform*> changed;
    std::map<const Transform*, std::vector<ColliderHandle*>> byTransform;
    std::vector<ColliderHandle*> pending;
    std::vector<ColliderHandle*> riders;
    std::vector<ColliderHandle*> todo;      // scratch of Sync
    std::vector<btCollisionObject*> awake;  // scratch of Sync
    void Pend(ColliderHandle* h) {
        if (!h->pending) {
            h->pending = true;
            pending.push_back(h);
        }
    }

    /// Boxes of the simulation that changed, numbered; an overlap cache is
    /// still good while no box changed since it was filled overlaps its query.
    struct Change {
        uint64_t epoch;
        btVector3 min, max;
    };
    // Owners asleep on their caches: by box, and by the transform each watches.
    SleepingSensors sleepers;
    std::unordered_map<const Transform*, std::vector<OverlapCache*>> sleepersByTransform;
    std::vector<OverlapCache*> waking;  // scratch
    /// Wakes the sleepers whose box overlaps a change (min..max, padded).
    void WakeSleepersIn(const btVector3& min, const btVector3& max);

    std::vector<Change> changes;
    uint64_t epoch = 0;    // number of the latest change
    uint64_t dropped = 0;  // changes up to this number are forgotten
    void NoteChange(const btVector3& min, const btVector3& max);
    /// Notes that an object's box went from (had, oldMin..oldMax) to newMin..newMax.
    void NoteMove(bool had, btVector3& oldMin, btVector3& oldMax, const btVector3& newMin,
                  const btVector3& newMax);
    bool ChangedSince(uint64_t since, const btVector3& min, const btVector3& max) const;
};

/// The collider behind a contact point on `o` (child `index` of a compound).
Collider* ResolveCollider(const btCollisionObject* o, int index);
ColliderHandle* ResolveHandle(const btCollisionObject* o, int index);
/// Whether a query with this mask may report the collider.
bool QueryAccepts(const ColliderHandle* h, int layerMask, bool hitTriggers);

/// Bullet shape for a collider's current fields, in world size.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c);

}  // namespace platform
