#pragma once
// The world's physics, on Bullet. Created on demand with
// world.System<PhysicsSystem>() (colliders, bodies, joints and constraints do so
// when they are enabled).
//
// One physics step (OnFixedStep, after every FixedUpdate):
//   1. sync: new, removed and changed colliders and bodies are brought into the
//      simulation; transforms written since the last step teleport their bodies
//      and static colliders
//   2. Bullet steps once with the fixed dt (0.02 s), one sub-step
//   3. tower joints hold their balls (ConfigurableJoint::Apply)
//   4. simulated bodies write their poses back to their transforms
//   5. contact events: the touching collider pairs of this step are compared
//      with those of the previous step; exits are delivered first, then enters,
//      each in the order of the pair's (lower, higher) collider instance ids; on
//      each pair the side with the lower id hears first.
//
// Contact rules:
//   - A pair touches while one of its contact points has a distance of at most
//     0.1 mm (see physics_contacts.cpp for why a small positive slop).
//   - Collision pairs need a non-kinematic body on one side; trigger pairs (one
//     side a trigger) need a body, kinematic or not, on one side. Colliders of
//     the same body never pair. The layer collision matrix applies to both.
//   - Hooks go to the enabled components of the collider's object and, when
//     the body sits on another object, of the body's object too; objects that
//     are inactive hear nothing.
//   - Collision normals point from the other collider towards the receiver;
//     relativeVelocity is the other body's velocity minus the receiver's, both
//     as they were before the step.
//   - When a touching collider is disabled, deactivated or destroyed, its pairs
//     end: after the next step the exit goes to both sides as far as they are
//     still alive and on active objects (so the collider's own object hears it
//     when only the collider component was disabled). The exit
//     names the other collider while it still exists; when it was destroyed,
//     Collision::collider/gameObject read as empty and OnTriggerExit receives
//     nullptr. A collider that is disabled and enabled again within one frame
//     keeps its pairs.
//
// Position constraints are applied in OnLateUpdate, after every LateUpdate.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world_system.h"

class btCollisionShape;
class btTransform;

namespace platform {

class Collider;
class Component;
class OverlapCache;
class Rigidbody;
class ConfigurableJoint;
class PositionConstraint;
struct RaycastHit;
struct ColliderHandle;
struct BodyHandle;

class PhysicsSystem : public WorldSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    void OnFixedStep(World&) override;
    void OnLateUpdate(World&) override;
    void WakeDueSleepers(World&) override;

    /// One physics step of `dt` seconds (OnFixedStep with the world's fixed dt).
    void Step(float dt);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // Queries (see Physics).
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask, bool hitTriggers,
                                         OverlapCache* cache = nullptr);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                      int layerMask, bool hitTriggers, OverlapCache* cache = nullptr);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);

    /// See Physics::SleepUntilChanged.
    bool SleepUntilChanged(OverlapCache& cache, Component* owner);
    /// Takes a cache out of the sleepers without waking its owner (the cache
    /// is going away).
    void ForgetSleeper(OverlapCache& cache);
    int sleeperCount() const;

    /// Brings the simulation up to date with the scene (done before every step
    /// and query; exposed for tools and benchmarks). Reads only what may have
    /// changed: colliders whose transform was written or whose object changed
    /// layer, colliders added, re-enabled or marked dirty, colliders riding a
    /// body, and the bodies; everything after a body was added or removed or
    /// the layer matrix changed. A static collider's fields (size, radius,
    /// centre, trigger flag) written after it entered the simulation take
    /// effect when it moves or is marked dirty (MarkDirty).
    void Sync();

    // Registration (called by the components' OnEnable/OnDisable).
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(ConfigurableJoint* j);
    void Remove(ConfigurableJoint* j);
    void Add(PositionConstraint* p);
    void Remove(PositionConstraint* p);
    /// Applies a body's fields (or rebuilds a collider's shape) at the next sync.
    void MarkDirty(Rigidbody* b);
    void MarkDirty(Collider* c);
    /// Puts a simulated body at a pose at once, keeping its velocity (joints use
    /// it between the step and the write-back that follows).
    void TeleportBody(Rigidbody* b, const Vec3& position, const Quat& rotation);
    /// A body was asked to move at the next sync (MovePosition, MoveRotation).
    void NoteBodyMoveRequested();

    // Counters for tests and tools.
    /// Static colliders reach the broadphase in one build per sync (the
    /// default), or each on its own as it is synced (false: Bullet's own way,
    /// slower to load; kept as the reference a bulk build must play like).
    /// Either way pairs and contacts are taken in the order of the objects'
    /// proxy numbers, not of the tree's shape, so a run plays the same.
    void SetStaticCollidersInBulk(bool bulk) { staticInBulk_ = bulk; }

    int colliderCount() const;
    int bodyCount() const;
    /// Collider pairs touching after the latest step.
    int touchingPairCount() const;
    long long stepCount() const { return steps_; }

    struct Impl;  // Bullet objects and records (physics_internal.h)
    Impl& impl() { return *impl_; }

  private:
    std::vector<Collider*> Cached(OverlapCache& cache, int shape, const Vec3& center, const Vec3& half,
                                  const Quat& rotation, int layerMask, bool hitTriggers, btCollisionShape& s,
                                  const btTransform& pose);
    void WakeSleeper(OverlapCache& cache);
    /// Whether a Sync could see anything new (so sleepers may be due).
    bool MayBeStale() const;
    void SyncCollider(ColliderHandle& h, bool structureChanged);
    void SyncBody(BodyHandle& b);
    void RebuildBodyShape(BodyHandle& b);
    void UpdateBodyMass(BodyHandle& b);
    void DeliverContacts();
    void ApplyJoints();
    void WriteBack();

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    long long steps_ = 0;
    bool staticInBulk_ = true;
};

}  // namespace platform
