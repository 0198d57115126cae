// The physics system: registration, syncing scene and Bullet, stepping and
// writing poses back. Contact events live in physics_contacts.cpp, queries and
// the pair filter in physics_queries.cpp.
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// The usual default friction of 0.6 per pair: Bullet multiplies the two sides'
// values, so each side carries the square root.
constexpr float kFriction = 0.7745967f;

btTransform PoseOf(const Transform* t) { return ToBt(t->position(), t->rotation()); }
btTransform ColliderPose(const Collider* c) { return ToBt(c->WorldCenter(), c->transform()->rotation()); }

void RemoveObject(SimulationWorld& w, btCollisionObject* o) {
    if (!o || !o->getBroadphaseHandle()) return;
    if (o->getWorldArrayIndex() < 0)
        w.removeFixedObject(o);
    else
        w.removeCollisionObject(o);
}

}  // namespace

PhysicsSystem::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep and get their boxes updated when they move.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, 0, 0));
    // Pairs are dispatched and contact manifolds handed to the solver sorted
    // by the objects' proxy numbers (taken in the order colliders are synced),
    // not in the order a broadphase tree walk found them: a tree built in bulk
    // or grown one insert at a time, or rebuilt when it grew, then gives the
    // same contacts solved in the same order.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
}

PhysicsSystem::Impl::~Impl() {
    for (auto& [id, b] : bodies)
        if (b->rb && b->rb->getBroadphaseHandle()) world.removeRigidBody(b->rb.get());
    for (auto& [id, c] : colliders) RemoveObject(world, c->object.get());
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Owners that outlive the system are woken: nothing would wake them later.
    std::vector<OverlapCache*> left;
    for (auto& [t, caches] : impl_->sleepersByTransform)
        left.insert(left.end(), caches.begin(), caches.end());
    for (OverlapCache* c : left) WakeSleeper(*c);
    world_.SetSleeperWaker(nullptr);
    for (auto& [id, c] : impl_->colliders) c->collider->handle_ = nullptr;
    for (auto& [id, b] : impl_->bodies) b->body->handle_ = nullptr;
    impl_.reset();
}

// --- Registration ---------------------------------------------------------------

void PhysicsSystem::Add(Collider* c) {
    if (c->handle_) return;
    auto h = std::make_unique<ColliderHandle>();
    h->system = this;
    h->collider = c;
    h->id = c->InstanceId();
    c->handle_ = h.get();
    impl_->Pend(h.get());
    impl_->byTransform[c->transform()].push_back(h.get());
    c->transform()->Watch(true);
    impl_->colliders[h->id] = std::move(h);
}

void PhysicsSystem::Remove(Collider* c) {
    ColliderHandle* h = c->handle_;
    if (!h) return;
    Impl& I = *impl_;
    // Queries that saw it, or its body, answer afresh.
    if (h->hasAabb) I.NoteChange(h->aabbMin, h->aabbMax);
    if (h->owner && h->owner->hasAabb) I.NoteChange(h->owner->aabbMin, h->owner->aabbMax);
    if (auto it = I.byTransform.find(c->transform()); it != I.byTransform.end()) {
        std::erase(it->second, h);
        if (it->second.empty()) I.byTransform.erase(it);
    }
    if (h->pending) std::erase(I.pending, h);
    if (h->rider) std::erase(I.riders, h);
    c->transform()->Watch(false);
    RemoveObject(I.world, h->object.get());
    if (h->owner && !h->trigger) {
        // The owner's shape may still point at ours until its rebuild.
        h->owner->shapeDirty = true;
        std::erase(h->owner->solids, h);
        I.retiredShapes.push_back(std::move(h->shape));
    }
    c->handle_ = nullptr;
    I.colliders.erase(h->id);
}

void PhysicsSystem::Add(Rigidbody* b) {
    if (b->handle_) return;
    auto h = std::make_unique<BodyHandle>();
    h->system = this;
    h->body = b;
    h->id = b->InstanceId();
    b->handle_ = h.get();
    impl_->bodies[h->id] = std::move(h);
    impl_->structureDirty = true;
}

void PhysicsSystem::Remove(Rigidbody* b) {
    BodyHandle* h = b->handle_;
    if (!h) return;
    Impl& I = *impl_;
    if (h->hasAabb) I.NoteChange(h->aabbMin, h->aabbMax);
    if (h->rb) {
        if (h->rb->getBroadphaseHandle()) I.world.removeRigidBody(h->rb.get());
        // Keep what the body was doing in case it is enabled again.
        b->velocity_ = FromBt(h->rb->getLinearVelocity());
        b->angularVelocity_ = FromBt(h->rb->getAngularVelocity());
    }
    for (auto& [id, c] : I.colliders)
        if (c->owner == h) {
            c->owner = nullptr;
            c->ownerKnown = false;
            c->readd = true;
        }
    if (h->ownShape) I.retiredShapes.push_back(std::move(h->ownShape));
    b->handle_ = nullptr;
    I.bodies.erase(h->id);
    I.structureDirty = true;
}

void PhysicsSystem::Add(ConfigurableJoint* j) { impl_->joints[j->InstanceId()] = Ref<ConfigurableJoint>(j); }
void PhysicsSystem::Remove(ConfigurableJoint* j) { impl_->joints.erase(j->InstanceId()); }
void PhysicsSystem::Add(PositionConstraint* p) {
    impl_->constraints[p->InstanceId()] = Ref<PositionConstraint>(p);
}
void PhysicsSystem::Remove(PositionConstraint* p) { impl_->constraints.erase(p->InstanceId()); }

void PhysicsSystem::MarkDirty(Rigidbody* b) {
    if (b->handle_) b->handle_->mass = -1;  // forces every field to be applied again
    impl_->bodiesMoved = true;
}

void PhysicsSystem::NoteBodyMoveRequested() { impl_->bodiesMoved = true; }

void PhysicsSystem::MarkDirty(Collider* c) {
    if (c->handle_) {
        c->handle_->forceRebuild = true;
        impl_->Pend(c->handle_);
    }
}

int PhysicsSystem::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsSystem::touchingPairCount() const { return static_cast<int>(impl_->touching.size()); }

void PhysicsSystem::SetGravity(const Vec3& g) {
    gravity_ = g;
    for (auto& [id, b] : impl_->bodies) b->mass = -1;
    impl_->bodiesMoved = true;
}

// --- Sync -----------------------------------------------------------------------

void PhysicsSystem::Sync() {
    Impl& I = *impl_;
    bool everything = false;
    if (I.matrixVersion != Physics::LayerMatrixVersion()) {
        // Existing broadphase pairs were filtered with the old matrix.
        I.matrixVersion = Physics::LayerMatrixVersion();
        for (auto& [id, b] : I.bodies) b->readd = true;
        for (auto& [id, c] : I.colliders) c->readd = true;
        everything = true;
    }
    world_.TakeChangedTransforms(I.changed);
    if (!I.sleepersByTransform.empty()) {
        // A sleeper whose own object moved looks somewhere else now.
        for (const Transform* t : I.changed)
            if (auto it = I.sleepersByTransform.find(t); it != I.sleepersByTransform.end()) {
                const std::vector<OverlapCache*> due = it->second;
                for (OverlapCache* c : due) WakeSleeper(*c);
            }
    }
    const bool structure = I.structureDirty;
    I.structureDirty = false;
    if (structure || everything) {
        for (auto& [id, c] : I.colliders) SyncCollider(*c, structure);
    } else {
        // Only what may have changed, in the same order as a full pass.
        std::vector<ColliderHandle*>& todo = I.todo;
        todo.clear();
        for (const Transform* t : I.changed)
            if (auto it = I.byTransform.find(t); it != I.byTransform.end())
                todo.insert(todo.end(), it->second.begin(), it->second.end());
        todo.insert(todo.end(), I.pending.begin(), I.pending.end());
        std::erase_if(I.riders, [](ColliderHandle* h) { return !(h->rider = h->owner != nullptr); });
        todo.insert(todo.end(), I.riders.begin(), I.riders.end());
        std::sort(todo.begin(), todo.end(),
                  [](const ColliderHandle* a, const ColliderHandle* b) { return a->id < b->id; });
        todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
        for (ColliderHandle* h : todo) SyncCollider(*h, false);
    }
    I.world.flushFixedObjects();  // static colliders added above, in one build
    for (ColliderHandle* h : I.pending) h->pending = false;
    I.pending.clear();
    I.changed.clear();
    for (auto& [id, b] : I.bodies) SyncBody(*b);
    I.bodiesMoved = false;
    I.retiredShapes.clear();
    if (I.aabbsStale) {
        // What Bullet's updateAabbs does without walking every object: only
        // awake objects get new boxes (static colliders sleep and are updated
        // when moved), and the awake ones are the bodies and the colliders
        // riding them. Same objects, same (world array) order.
        std::vector<btCollisionObject*>& awake = I.awake;
        awake.clear();
        for (auto& [id, b] : I.bodies)
            if (b->rb && b->rb->getBroadphaseHandle() && b->rb->isActive()) awake.push_back(b->rb.get());
        for (ColliderHandle* h : I.riders)
            if (h->object && h->object->getBroadphaseHandle() && h->object->isActive())
                awake.push_back(h->object.get());
        std::sort(awake.begin(), awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (btCollisionObject* o : awake) I.world.updateSingleAabb(o);
        I.aabbsStale = false;
    }
}

void PhysicsSystem::SyncCollider(ColliderHandle& h, bool structureChanged) {
    Impl& I = *impl_;
    Collider* c = h.collider;
    Transform* t = c->transform();
    const uint64_t stamp = t->changeStamp();
    const bool moved = stamp != h.stamp;

    BodyHandle* owner = h.owner;
    if (structureChanged || moved || !h.ownerKnown) {
        Rigidbody* rb = c->attachedRigidbody();
        owner = rb ? rb->handle_ : nullptr;
        h.ownerKnown = true;
    }

    const size_t key = c->ShapeKey();
    bool shapeChanged = h.forceRebuild || key != h.shapeKey || !h.shape;
    if (moved) {
        const Vec3 s = t->lossyScale();
        if (s != h.scale) {
            shapeChanged = true;
            h.scale = s;
        }
    }
    bool readd = h.readd;
    const int layer = c->gameObject()->layer();
    if (layer != h.layer) {
        readd = true;
        if (h.owner) h.owner->noteAgain = true;
    }
    h.layer = layer;

    if (shapeChanged) {
        if (h.owner) h.owner->noteAgain = true;
        if (h.shape) I.retiredShapes.push_back(std::move(h.shape));
        h.shape = MakeShape(*c);
        h.shapeKey = key;
        h.forceRebuild = false;
        if (!h.standalone()) h.owner->shapeDirty = true;
        if (h.object) {
            h.object->setCollisionShape(h.shape.get());
            readd = true;
        }
    }

    const bool trigger = c->isTrigger;
    if (owner != h.owner || trigger != h.trigger) {
        if (h.owner) h.owner->noteAgain = true;
        if (owner) owner->noteAgain = true;
        if (!h.standalone()) {
            h.owner->shapeDirty = true;
            std::erase(h.owner->solids, &h);
        }
        h.owner = owner;
        h.trigger = trigger;
        if (!h.standalone()) {
            h.owner->shapeDirty = true;
            if (h.object) {
                RemoveObject(I.world, h.object.get());
                h.object.reset();
            }
        } else {
            readd = true;
        }
    }

    if (h.standalone()) {
        if (!h.object) {
            h.object = std::make_unique<btCollisionObject>();
            h.object->setCollisionShape(h.shape.get());
            h.object->setUserPointer(static_cast<PhysRecord*>(&h));
            h.object->setFriction(kFriction);
            readd = true;
        }
        if (readd) {
            int flags = h.object->getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |= h.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (h.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            h.object->setCollisionFlags(flags);
            // Triggers riding on a body move every step; static colliders sleep
            // and have their boxes refreshed when moved.
            h.object->forceActivationState(h.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
        if (moved || readd) {
            h.object->setWorldTransform(ColliderPose(c));
            h.object->setInterpolationWorldTransform(h.object->getWorldTransform());
        }
        if (readd) {
            RemoveObject(I.world, h.object.get());
            if (h.owner)
                I.world.addCollisionObject(h.object.get(), -1, -1);
            else if (staticInBulk_)
                I.world.queueFixedObject(h.object.get(), -1, -1);
            else
                I.world.addFixedObject(h.object.get(), -1, -1);
        } else if (moved) {
            I.world.updateSingleAabb(h.object.get());
        }
    } else if (moved && h.owner->compound) {
        h.owner->childPosesDirty = true;
    }
    if (h.standalone()) {
        btVector3 mn, mx;
        h.shape->getAabb(h.object->getWorldTransform(), mn, mx);
        // Re-added (new layer, trigger flag or shape): queries that saw it
        // where it was answer afresh even when its box stayed the same.
        if (readd && h.hasAabb) I.NoteChange(h.aabbMin, h.aabbMax);
        I.NoteMove(h.hasAabb, h.aabbMin, h.aabbMax, mn, mx);
        h.hasAabb = true;
    } else if (h.hasAabb) {
        I.NoteChange(h.aabbMin, h.aabbMax);  // it went into a body's shape
        h.hasAabb = false;
    }
    if (h.owner && !h.rider) {
        h.rider = true;
        I.riders.push_back(&h);
    }
    h.stamp = stamp;
    h.readd = false;
}

void PhysicsSystem::RebuildBodyShape(BodyHandle& b) {
    Impl& I = *impl_;
    Rigidbody* r = b.body;
    b.solids.clear();
    for (auto& [id, c] : I.colliders)
        if (c->owner == &b && !c->trigger && c->shape) b.solids.push_back(c.get());
    if (b.ownShape) I.retiredShapes.push_back(std::move(b.ownShape));

    const bool single = b.solids.size() == 1 && b.solids[0]->collider->gameObject() == r->gameObject() &&
                        b.solids[0]->collider->center == Vec3(0);
    if (b.solids.empty()) {
        // A body without solid colliders still falls; the filter keeps its
        // placeholder out of every pair.
        b.ownShape = std::make_unique<btSphereShape>(0.05f);
        b.rb->setCollisionShape(b.ownShape.get());
        b.compound = false;
    } else if (single) {
        b.rb->setCollisionShape(b.solids[0]->shape.get());
        b.compound = false;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        const btTransform inv = PoseOf(r->transform()).inverse();
        for (ColliderHandle* c : b.solids)
            compound->addChildShape(inv * ColliderPose(c->collider), c->shape.get());
        b.rb->setCollisionShape(compound.get());
        b.ownShape = std::move(compound);
        b.compound = true;
    }
    b.shapeDirty = false;
    b.childPosesDirty = false;
    b.readd = true;
    b.noteAgain = true;
    b.mass = -1;
}

void PhysicsSystem::UpdateBodyMass(BodyHandle& b) {
    Rigidbody* r = b.body;
    btRigidBody* rb = b.rb.get();
    if (b.kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        const float m = std::max(r->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(m, inertia);
        rb->setMassProps(m, inertia);
    }
    rb->updateInertiaTensor();
}

void PhysicsSystem::SyncBody(BodyHandle& b) {
    Impl& I = *impl_;
    Rigidbody* r = b.body;
    Transform* t = r->transform();
    const float dt = world_.clock().fixedDeltaTime;

    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo ci(1.f, nullptr, nullptr);
        ci.m_friction = kFriction;
        b.rb = std::make_unique<btRigidBody>(ci);
        b.rb->setUserPointer(static_cast<PhysRecord*>(&b));
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
        b.rb->setWorldTransform(PoseOf(t));
        b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
        b.stamp = t->changeStamp();
        b.kinematic = r->isKinematic;
        b.shapeDirty = true;
        b.mass = -1;
        b.rb->setLinearVelocity(ToBt(r->velocity_));
        b.rb->setAngularVelocity(ToBt(r->angularVelocity_));
    }
    btRigidBody* rb = b.rb.get();
    if (b.shapeDirty) RebuildBodyShape(b);

    const bool fieldsChanged = b.mass != r->mass || b.kinematic != r->isKinematic ||
                               b.gravity != r->useGravity || b.constraints != r->constraints ||
                               b.drag != r->drag || b.angularDrag != r->angularDrag ||
                               b.ccd != r->continuousDetection || b.appliedGravity != gravity_;
    if (fieldsChanged) {
        if (b.kinematic != r->isKinematic) {
            b.readd = true;
            // A body let go starts from rest unless a script gave it a velocity
            // since it was made kinematic (SetVelocity is stored meanwhile).
            if (r->isKinematic) r->velocity_ = r->angularVelocity_ = Vec3(0);
            rb->setLinearVelocity(ToBt(r->isKinematic ? Vec3(0) : r->velocity_));
            rb->setAngularVelocity(ToBt(r->isKinematic ? Vec3(0) : r->angularVelocity_));
        }
        b.kinematic = r->isKinematic;
        int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setCollisionFlags(flags);
        b.mass = r->mass;
        UpdateBodyMass(b);
        b.gravity = r->useGravity;
        b.appliedGravity = gravity_;
        rb->setGravity(ToBt(b.gravity && !b.kinematic ? gravity_ : Vec3(0)));
        b.drag = r->drag;
        b.angularDrag = r->angularDrag;
        // Our drag shrinks v by 1 / (1 + drag·dt) per step; Bullet's damping d
        // shrinks it by (1 − d)^dt.
        auto damping = [dt](float drag) {
            return std::clamp(1.f - std::pow(1.f + std::max(drag, 0.f) * dt, -1.f / dt), 0.f, 1.f);
        };
        rb->setDamping(damping(b.drag), damping(b.angularDrag));
        b.constraints = r->constraints;
        auto on = [&](RigidbodyConstraints f) { return (b.constraints & static_cast<int>(f)) ? 0.f : 1.f; };
        rb->setLinearFactor(btVector3(on(RigidbodyConstraints::FreezePositionX),
                                      on(RigidbodyConstraints::FreezePositionY),
                                      on(RigidbodyConstraints::FreezePositionZ)));
        rb->setAngularFactor(btVector3(on(RigidbodyConstraints::FreezeRotationX),
                                       on(RigidbodyConstraints::FreezeRotationY),
                                       on(RigidbodyConstraints::FreezeRotationZ)));
        b.ccd = r->continuousDetection;
        float ccdRadius = 0;
        if (b.ccd && !b.compound && !b.solids.empty()) {
            btVector3 mn, mx;
            rb->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 half = (mx - mn) * 0.5f;
            ccdRadius = std::min({half.x(), half.y(), half.z()});
        } else if (b.ccd && !b.warnedCcd) {
            b.warnedCcd = true;
            Log::Warning(
                "Rigidbody '" + r->name() +
                "': continuous detection needs one collider on the body's object with no centre offset");
        }
        // Sweep a sphere a little smaller than the body whenever it moves more
        // than a tenth of its size in one step.
        rb->setCcdMotionThreshold(ccdRadius * 0.1f);
        rb->setCcdSweptSphereRadius(ccdRadius * 0.9f);
    }

    if (b.layer != r->gameObject()->layer()) {
        b.layer = r->gameObject()->layer();
        b.readd = true;
        b.noteAgain = true;
    }
    if (b.readd) {
        if (rb->getBroadphaseHandle()) I.world.removeRigidBody(rb);
        I.world.addRigidBody(rb, -1, -1);
        b.readd = false;
        I.aabbsStale = true;
    }

    if (t->changeStamp() != b.stamp) {
        // A script moved the object: teleport, keeping the velocity.
        rb->setWorldTransform(PoseOf(t));
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        b.stamp = t->changeStamp();
        I.aabbsStale = true;
    }
    if (r->hasMovePosition_ || r->hasMoveRotation_) {
        btTransform target = rb->getWorldTransform();
        if (r->hasMovePosition_) target.setOrigin(ToBt(r->movePosition_));
        if (r->hasMoveRotation_) target.setRotation(ToBt(r->moveRotation_));
        rb->setWorldTransform(target);
        // Kinematic bodies sweep from the old pose (Bullet derives their
        // velocity from it and pushes what they meet); others jump.
        if (!b.kinematic) rb->setInterpolationWorldTransform(target);
        b.kinematicMoved = b.kinematic;
        r->hasMovePosition_ = r->hasMoveRotation_ = false;
        I.aabbsStale = true;
    }
    if (b.childPosesDirty && b.compound) {
        auto* compound = static_cast<btCompoundShape*>(b.ownShape.get());
        const btTransform inv = rb->getWorldTransform().inverse();
        for (size_t i = 0; i < b.solids.size(); ++i)
            compound->updateChildTransform(static_cast<int>(i), inv * ColliderPose(b.solids[i]->collider),
                                           i + 1 == b.solids.size());
    }
    b.childPosesDirty = false;

    if (!b.kinematic) {
        if (r->pendingImpulse_ != Vec3(0)) rb->applyCentralImpulse(ToBt(r->pendingImpulse_));
        if (r->pendingForce_ != Vec3(0)) rb->applyCentralForce(ToBt(r->pendingForce_));
        if (b.constraints & static_cast<int>(RigidbodyConstraints::FreezePosition))
            rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
    }
    r->pendingImpulse_ = r->pendingForce_ = Vec3(0);
    btVector3 mn, mx;
    rb->getCollisionShape()->getAabb(rb->getWorldTransform(), mn, mx);
    // A change of the body's shape or layer counts as a change where it is.
    if (b.noteAgain) {
        b.hasAabb = false;
        b.noteAgain = false;
    }
    I.NoteMove(b.hasAabb, b.aabbMin, b.aabbMax, mn, mx);
    b.hasAabb = true;
}

// --- Stepping -------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(World& w) { Step(w.clock().fixedDeltaTime); }

void PhysicsSystem::Step(float dt) {
    Impl& I = *impl_;
    Sync();
    for (auto& [id, b] : I.bodies) b->preStepVelocity = FromBt(b->rb->getLinearVelocity());
    // No sub-steps and no interpolation: one Bullet step of exactly dt.
    I.world.stepSimulation(dt, 0);
    I.world.rebalanceGrownTrees(I.broadphase);
    ++steps_;
    I.aabbsStale = true;
    I.bodiesMoved = true;
    ApplyJoints();
    WriteBack();
    DeliverContacts();
}

void PhysicsSystem::TeleportBody(Rigidbody* r, const Vec3& position, const Quat& rotation) {
    BodyHandle* b = r->handle_;
    if (!b || !b->rb) return;
    b->rb->setWorldTransform(ToBt(position, rotation));
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    impl_->aabbsStale = true;
    impl_->bodiesMoved = true;
}

void PhysicsSystem::ApplyJoints() {
    // Copy: a joint may be removed while another is applied.
    std::vector<Ref<ConfigurableJoint>> joints;
    for (auto& [id, j] : impl_->joints) joints.push_back(j);
    for (auto& j : joints)
        if (ConfigurableJoint* joint = j.Get(); joint && joint->isActiveAndEnabled()) joint->Apply();
}

void PhysicsSystem::WriteBack() {
    for (auto& [id, b] : impl_->bodies) {
        if (!b->rb || (b->kinematic && !b->kinematicMoved)) continue;
        Transform* t = b->body->transform();
        const btTransform& pose = b->rb->getWorldTransform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->stamp = t->changeStamp();
        b->kinematicMoved = false;
    }
}

void PhysicsSystem::OnLateUpdate(World&) {
    std::vector<Ref<PositionConstraint>> list;
    for (auto& [id, p] : impl_->constraints) list.push_back(p);
    for (auto& p : list)
        if (PositionConstraint* c = p.Get(); c && c->isActiveAndEnabled()) c->Apply();
}

}  // namespace platform
